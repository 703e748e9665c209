// One finger on the screen, as read in the current frame. Positions are in
// screen pixels with the origin at the bottom-left corner, y up.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace hb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
HB_ENUM_NAMES(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

struct Touch {
  int fingerId = -1;
  Vector2 position{0, 0};
  Vector2 deltaPosition{0, 0};  // since the previous frame
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace hb
