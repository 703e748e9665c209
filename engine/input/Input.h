// Static entry points for game code: the running engine's input this frame.
// Without a running engine every key reads up and every axis 0.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace hb {

class InputService;

class Input {
 public:
  // Keys by name (see KeyCode.h); an unknown name reads as never pressed.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);

  static int touchCount();
  static Touch GetTouch(int index);

  // Screen pixels, origin bottom-left, y up.
  static Vector2 mousePosition();
  // 0 primary, 1 secondary, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static std::string_view inputString();

  static InputService* Service();
};

}  // namespace hb
