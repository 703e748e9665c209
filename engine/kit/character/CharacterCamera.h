// The camera a character controller steers. The controller feeds it look
// input every frame, asks for a camera state by name every physics step and
// hands it another target while the character is a ragdoll. The game's
// camera derives from this; the controller knows nothing more of it.
#pragma once

#include <string_view>

#include "engine/core/Reflection.h"

namespace hb {

class CharacterCamera : public Component {
  HB_COMPONENT(CharacterCamera)
 public:
  ~CharacterCamera() override = 0;

  // Look input of this frame, unscaled (x: horizontal, y: vertical).
  virtual void RotateCamera(float x, float y) = 0;
  // Scroll input of this frame (mouse-and-keyboard scheme only).
  virtual void Zoom(float scroolValue) = 0;
  // A state of the camera's list by name; called every physics step, so an
  // unchanged name must be cheap.
  virtual void ChangeState(std::string_view stateName, bool hasSmooth) = 0;
  virtual void ChangeState(std::string_view stateName, std::string_view pointName, bool hasSmooth) = 0;
  // Follow another object (a ragdoll bone); a dead or null one means the
  // camera's own target.
  virtual void SetTarget(GameObject* newTarget) = 0;
};

}  // namespace hb
