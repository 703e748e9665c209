// Preference keys that several subsystems read and write: one spelling each.
#pragma once

namespace hb::keys {

inline constexpr const char* kPlayerCash = "PlayerCash";  // the menus' and shop's cash account
inline constexpr const char* kLevelNum = "Level_Num";     // the level the level selection chose

}  // namespace hb::keys
