// Where a banner sits on screen.
#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace hb {

enum class BannerPosition : int32_t {
  NONE = -1,
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6,
};
HB_ENUM_NAMES(BannerPosition, NONE, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center)

}  // namespace hb
