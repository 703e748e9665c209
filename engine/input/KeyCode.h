// Keys by name, as game code, hosts and scenarios write them:
//   Escape (the device back key), Space, Return, Backspace, Tab, Delete,
//   LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
//   UpArrow, DownArrow, LeftArrow, RightArrow, Home, End, PageUp, PageDown,
//   A … Z, Alpha0 … Alpha9 (the digit row), F1 … F12,
//   Mouse0 (left / primary), Mouse1 (right), Mouse2 (middle).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/core/Enum.h"

namespace hb {

enum class KeyCode {
  None,
  Escape, Space, Return, Backspace, Tab, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow, Home, End, PageUp, PageDown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2,
  Count
};

HB_ENUM_NAMES(KeyCode, None,
  Escape, Space, Return, Backspace, Tab, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow, Home, End, PageUp, PageDown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2)

inline constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::Count);

// KeyCode::None is not a key anyone can press.
inline std::optional<KeyCode> KeyFromName(std::string_view name) {
  auto k = EnumFromName<KeyCode>(name);
  if (!k || *k == KeyCode::None) return std::nullopt;
  return k;
}

}  // namespace hb
