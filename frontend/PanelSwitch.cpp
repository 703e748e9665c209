/*
 * Switches two lists of objects on one press; hiding runs first, so an object in both lists ends
 * up shown, and an empty entry is logged while the rest still switch.
 */
#include "frontend/PanelSwitch.h"

#include "engine/core/TypeBuilder.h"
#include "frontend/MenuSupport.h"

namespace hb {

void PanelSwitch::Switch() {
  menu::Click();
  for (const Ref<GameObject>& go : hide) menu::Show(go, false, "PanelSwitch", "hide");
  for (const Ref<GameObject>& go : show) menu::Show(go, true, "PanelSwitch", "show");
}

HB_REGISTER(PanelSwitch) {
  t.Field("show", &PanelSwitch::show).Field("hide", &PanelSwitch::hide);
  t.Method("Switch", &PanelSwitch::Switch);
}

}  // namespace hb
