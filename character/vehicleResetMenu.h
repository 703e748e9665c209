// A menu element that returns to where the scene put it each time it shows,
// runs time normally, and hides itself once its selection panel is gone.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class vehicleResetMenu : public Component {
  HB_COMPONENT(vehicleResetMenu)
 public:
  Vector3 startPos{0};  // local position when the component was created
  Ref<GameObject> vehicleSelec;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace hb
