// An axis-aligned rectangle: screen pixels (origin bottom-left, y up) or
// canvas units, depending on who hands it out.
#pragma once

#include "engine/core/Math.h"

namespace hb {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Half-open, so two rectangles that share an edge never both claim a point.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  // Same rectangle as it appears with the origin at the top-left (drawing APIs).
  UiRect FlippedY(float screenHeight) const { return {x, screenHeight - y - height, width, height}; }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace hb
