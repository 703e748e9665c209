#include "engine/ui/Canvas.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace hb {

HB_REGISTER(Canvas) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

namespace {
float leastScale = 0;
Vector2 leastRoom{0, 0};

float AtLeast(float scale, Vector2 screen) {
  float least = leastScale;
  if (leastRoom.x > 0) least = std::min(least, screen.x / leastRoom.x);
  if (leastRoom.y > 0) least = std::min(least, screen.y / leastRoom.y);
  return std::max(scale, least);
}
}  // namespace

void Canvas::SetMinimumScale(float pixelsPerUnit, Vector2 room) {
  const bool valid = std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0;
  leastScale = valid ? pixelsPerUnit : 0;
  leastRoom = valid && std::isfinite(room.x) && std::isfinite(room.y) ? glm::max(room, Vector2(0, 0)) : Vector2(0, 0);
}

float Canvas::ScaleFactor(Vector2 screen) const {
  Vector2 ref = referenceResolution;
  if (!(ref.x > 0 && ref.y > 0 && screen.x > 0 && screen.y > 0)) return 1;
  float match = std::isnan(matchWidthOrHeight) ? 0.5f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blend in log space, so that a screen twice as wide and half as tall scales by 1.
  float logW = std::log2(screen.x / ref.x);
  float logH = std::log2(screen.y / ref.y);
  return AtLeast(std::exp2(logW + (logH - logW) * match), screen);
}

}  // namespace hb
