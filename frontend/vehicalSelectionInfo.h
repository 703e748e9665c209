// One bus of the bus selection panel: its card, lock, buttons and price.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace hb {

struct vehicalSelectionInfo {
  Ref<GameObject> vehical;  // the bus's card or model; not switched by the panel
  Ref<GameObject> locked;
  Ref<GameObject> selectBtn;
  Ref<GameObject> selectedBtn;
  Ref<GameObject> buyBtn;
  Ref<Text> buyText;  // holds "{##}" where the price goes
  float unlockCash = 500;
  // Driving set-up of the bus; not read by the menus.
  float maxSteeringAngle = 40;
  float clutchInertia = 0.5f;
  float maxSpeed = 160;

  static void Reflect(TypeBuilder<vehicalSelectionInfo>& t);
};

}  // namespace hb
