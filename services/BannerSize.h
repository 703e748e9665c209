// Banner sizes (there is no member 0).
#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace hb {

enum class BannerSize : int32_t {
  NONE = -1,
  Banner = 1,
  MediumRectangle = 2,
  IABBanner = 3,
  Leaderboard = 4,
  SmartBanner = 5,
};
HB_ENUM_NAMES(BannerSize, NONE, Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner)

}  // namespace hb
