// An on-screen stick: a finger (or the mouse) pressed inside the object's
// rectangle steers it, and value() gives the stick's 2D position in the unit
// circle. In Pad mode it is a look area instead: value() is this frame's drag
// in pixels times `padSensitivity`. With no finger on it a Stick falls back to
// the keyboard axes. A disabled joystick gives no input at all.
#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

enum class JoystickMode { Stick, Pad };
HB_ENUM_NAMES(JoystickMode, Stick, Pad)

class TouchJoystick : public Component {
  HB_COMPONENT(TouchJoystick)
 public:
  JoystickMode mode = JoystickMode::Stick;
  // Stick: how far from the centre, as a fraction of the half size of the
  // rectangle, the finger must go for full input.
  float handleRange = 1;
  // Stick: input below this length reads as zero.
  float deadZone = 0;
  // Stick: read these axes while no finger holds the stick (empty: none).
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // Pad: look units per pixel of drag.
  float padSensitivity = 0.1f;
  // Optional knob that follows the finger (its anchored position is set).
  Ref<GameObject> handle;

  Vector2 value() const;
  float Horizontal() const { return value().x; }
  float Vertical() const { return value().y; }
  // A finger or the mouse holds the stick or pad right now.
  bool isHeld() const { return pointer_ != kNoPointer; }

  void Update() override;
  void OnDisable() override;

 private:
  static constexpr int kNoPointer = -2;
  static constexpr int kMousePointer = -1;

  // Screen position of the pointer that holds us this frame, if it is still down.
  bool PointerPosition(Vector2& pos, bool& began) const;
  bool Accepts(Vector2 screenPos) const;
  void Release();
  void PlaceHandle(Vector2 v);

  int pointer_ = kNoPointer;
  Vector2 stick_{0, 0};
  Vector2 lastPos_{0, 0};
  Vector2 padDelta_{0, 0};
};

}  // namespace hb
