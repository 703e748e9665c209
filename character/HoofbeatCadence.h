// Paces the footsteps of a character whose gait is switched by objects (the
// horse's walking and running sound objects): while its object is active it
// asks the footstep system for a step every `interval` seconds of game time,
// the first as soon as the gait starts. With `gait` set it steps only while
// that animator's float `gaitParameter` is off zero (a walker whose animation
// carries it).
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class Animator;
class SmartFootstepSystem;

class HoofbeatCadence : public Component {
  HB_COMPONENT(HoofbeatCadence)
 public:
  Ref<SmartFootstepSystem> footsteps;
  float interval = 0.4f;  // seconds between steps
  Ref<Animator> gait;
  std::string gaitParameter = "Walk";

  void OnEnable() override;
  void Update() override;

 private:
  float next_ = 0;
};

}  // namespace hb
