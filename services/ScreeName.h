// The screen whose cross-promotion icon layout applies. Also reachable as
// CrossPromoClientController::ScreeName.
#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace hb {

enum class ScreeName : int32_t { MainMenu = 0, Loading = 1, GamePlay = 2, ItemSelection = 3 };
HB_ENUM_NAMES(ScreeName, MainMenu, Loading, GamePlay, ItemSelection)

}  // namespace hb
