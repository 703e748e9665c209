// Root of a UI tree drawn over the screen. The tree is laid out in canvas
// units and scaled to the screen so that `referenceResolution` fills it;
// `matchWidthOrHeight` chooses between fitting the width (0) and the height (1)
// when the screen's shape differs.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class Canvas : public Component {
  HB_COMPONENT(Canvas)
 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher draws later, on top

  // Canvas units to screen pixels for a screen of this size.
  float ScaleFactor(Vector2 screen) const;

  // The least scale of every canvas, for screens used with fingers: the
  // layout then spans fewer units of a small screen, and each control more
  // pixels; but never fewer units than `room` (what the layouts need), so a
  // smaller screen gets as much of it as fits. 0 (the default): none.
  static void SetMinimumScale(float pixelsPerUnit, Vector2 room = {0, 0});
};

}  // namespace hb
