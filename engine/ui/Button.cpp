/*
 * Registers the button for reflection and fires its click event only while interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

HB_REGISTER(Button) { t.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press); }

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace hb
