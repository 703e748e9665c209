// A half line: where it starts and which way it goes (unit length).
#pragma once

#include "engine/core/Math.h"

namespace hb {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hb
