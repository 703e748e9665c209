// Hands out the chosen bus model: the child of its object at the chosen
// vehicle's index.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class BusSelection : public Component {
  HB_COMPONENT(BusSelection)
 public:
  static inline Ref<BusSelection> Instance;  // the last one to wake

  // Null (and a log line) when the object has no child at that index.
  GameObject* ChangeVehicle();

  void Awake() override;
};

}  // namespace hb
