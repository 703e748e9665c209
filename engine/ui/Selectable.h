// Base of the widgets a player presses (Button, InputField, Slider). A widget
// that is not `interactable`, or is disabled, or whose object is inactive,
// does nothing when pressed.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class Selectable : public Component {
  HB_COMPONENT(Selectable)
 public:
  bool interactable = true;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  void SetInteractable(bool on) { interactable = on; }

  ~Selectable() override = 0;
};

}  // namespace hb
