// Preference keys that several subsystems read and write: one spelling each.
#pragma once

#include "foundation/Progress.h"

namespace hb::keys {

inline constexpr const char* kPlayerCash = Progress::kPlayerCash;  // the menus' and shop's cash account
inline constexpr const char* kLevelNum = Progress::kLevelNum;      // the level the level selection chose

}  // namespace hb::keys
