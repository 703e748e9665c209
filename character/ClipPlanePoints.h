// Corners of the camera's near clip rectangle, widened by a margin.
#pragma once

#include "engine/core/Math.h"

namespace hb {

struct ClipPlanePoints {
  Vector3 UpperLeft{0, 0, 0};
  Vector3 UpperRight{0, 0, 0};
  Vector3 LowerLeft{0, 0, 0};
  Vector3 LowerRight{0, 0, 0};
};

}  // namespace hb
