// A keyboard key for an on-screen control: the key presses the Button (or
// holds the EventTrigger) on the same object as a finger would. While the
// control is hidden or cannot be used, the key does nothing, so every rule
// that hides the controls holds for the keyboard too.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/input/KeyCode.h"

namespace hb {

class ButtonKey : public Component {
  HB_COMPONENT(ButtonKey)
 public:
  KeyCode key = KeyCode::None;
  KeyCode altKey = KeyCode::None;  // a second key for the same control

  void Update() override;
  void OnDisable() override;

 private:
  bool Usable() const;
  void Release();

  bool held_ = false;  // the trigger's pointer-down went out and its up is due
};

}  // namespace hb
