// How a camera state places the camera.
#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace hb {

enum class TPCameraMode : int32_t {
  FreeDirectional = 0,  // orbit steered by look input, within the state's limits
  FixedAngle = 1,       // orbit at the state's fixedAngle; input ignored
  FixedPoint = 2,       // stand at a look point and turn toward the character
};
HB_ENUM_NAMES(TPCameraMode, FreeDirectional, FixedAngle, FixedPoint)

}  // namespace hb
