// Game controllers, mapped onto the game's own on-screen controls: the left
// stick is the movement joystick (through the "Horizontal" and "Vertical"
// axes it reads), the right stick drags the look pad, and the buttons press
// RUN (A, held), KICK (B or X), pause (Start: the pause button, or Resume
// while paused) and back (Back: the device back key). Pressing a control is
// a touch on it, so a control that is hidden or covered does nothing, as it
// would for a finger.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hb {

class Engine;
class GameObject;
class InputService;

class SdlGamepad {
 public:
  enum class Control { Run, Kick, Pause, Back };
  static constexpr float kDeadZone = 0.2f;
  // Look pad drag per second at full deflection, in screen pixels.
  static constexpr float kLookPixelsPerSecond = 900;
  // Touch ids of the controls' virtual fingers, clear of real fingers (0-9).
  static constexpr int kFirstFinger = 100;

  SdlGamepad(Engine& engine, InputService& input) : engine_(engine), input_(input) {}
  ~SdlGamepad();
  SdlGamepad(const SdlGamepad&) = delete;
  SdlGamepad& operator=(const SdlGamepad&) = delete;

  // Starts SDL's controller support; without it the game plays on without
  // gamepads.
  bool Init();
  void Handle(const SDL_Event& event);
  // Once a frame, before it runs: the sticks' held values become input.
  void Update(float dt, Vector2 screen);
  // Focus lost or an overlay came up: everything held is let go.
  void ReleaseAll();

  // A raw stick reading as -1..1, with the dead zone taken out.
  static float Stick(int raw);
  static std::optional<Control> ControlFor(int button);
  // The on-screen objects a control presses, tried in order.
  static std::vector<std::string_view> TargetsOf(Control c);
  // The first object of that name that is active in the scene, or null.
  static GameObject* FindActive(Engine& engine, std::string_view name);

 private:
  void Press(Control c, bool down, Vector2 screen);
  void Touch(int finger, GameObject* target, Vector2 screen);

  Engine& engine_;
  InputService& input_;
  std::vector<SDL_GameController*> pads_;
  Vector2 left_{0, 0}, right_{0, 0};
  // The look pad's finger: where it is and whether it is down.
  bool lookDown_ = false;
  Vector2 lookAt_{0, 0}, lookFrom_{0, 0};
  std::array<bool, 4> held_{};
  std::array<Vector2, 4> pressedAt_{};  // a press lifts where it came down, so it clicks
  std::array<std::optional<bool>, 4> pending_{};
  bool started_ = false;
};

}  // namespace hb
