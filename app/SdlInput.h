// Turns SDL's events into what the engine's input service reads: keys by
// KeyCode, the mouse as pointer, buttons and look/scroll axes, fingers as
// touches, typed text. Positions are flipped to the engine's bottom-left
// origin here, so everything past this point sees one convention.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <SDL_events.h>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace hb {

class InputService;

class SdlInput {
 public:
  // One unit of "Mouse X"/"Mouse Y" per this many pixels of motion.
  static constexpr float kPixelsPerLookUnit = 10;
  // "Mouse ScrollWheel" per notch.
  static constexpr float kScrollPerNotch = 0.1f;

  explicit SdlInput(InputService& input) : input_(input) {}

  // Window size in the coordinates of mouse events.
  void SetScreenSize(Vector2 size) { screen_ = size; }

  void Handle(const SDL_Event& event);
  // A modal overlay came up (or the window lost focus): whatever is held or
  // touched is let go, touches as canceled so that nothing gets clicked.
  void ReleaseAll();

  static std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);
  // Window coordinates (origin top-left) to the engine's screen pixels.
  Vector2 ToScreen(float x, float y) const { return {x + 0.5f, screen_.y - (y + 0.5f)}; }

 private:
  struct Finger {
    bool used = false;
    SDL_FingerID sdlId = 0;
    SDL_TouchID device = 0;
    Vector2 last{0, 0};
  };
  int FingerSlot(SDL_TouchID device, SDL_FingerID id, bool create);
  Vector2 FingerPosition(const SDL_TouchFingerEvent& f) const {
    return {f.x * screen_.x, (1.0f - f.y) * screen_.y};
  }

  InputService& input_;
  Vector2 screen_{1280, 720};
  std::array<Finger, 10> fingers_{};
};

}  // namespace hb
