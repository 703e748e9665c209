/*
 * Stores the local position in Awake, before the first enable reads it, and watches the selection
 * panel on each Update.
 */
#include "character/vehicleResetMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void vehicleResetMenu::Awake() { startPos = transform()->localPosition(); }

void vehicleResetMenu::OnEnable() {
  Time::SetTimeScale(1);
  transform()->SetLocalPosition(startPos);
}

void vehicleResetMenu::Update() {
  // Without a selection panel set there is nothing to follow.
  GameObject* panel = vehicleSelec.get();
  // The hierarchy test also catches a panel hidden through one of its parents.
  if (panel && !panel->activeInHierarchy()) gameObject()->SetActive(false);
}

HB_REGISTER(vehicleResetMenu) { t.Field("vehicleSelec", &vehicleResetMenu::vehicleSelec); }

}  // namespace hb
