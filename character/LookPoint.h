// A fixed camera placement of a FixedPoint camera state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

struct LookPoint {
  std::string pointName;
  Vector3 positionPoint{0, 0, 0};  // world position of the camera
  Vector3 eulerAngle{0, 0, 0};     // pitch, yaw, roll used with freeRotation
  bool freeRotation = false;       // false: turn toward the character

  static void Reflect(TypeBuilder<LookPoint>& t);
};

// States share their look-point lists: blending one state into another hands
// over the list itself, never a copy. Null means "no list".
using LookPointList = std::shared_ptr<const std::vector<LookPoint>>;

}  // namespace hb
