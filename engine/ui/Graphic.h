// Base of the widgets that put something on screen (Image, Text). A press
// lands on the topmost graphic whose `raycastTarget` is on.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class Graphic : public Component {
  HB_COMPONENT(Graphic)
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  ~Graphic() override = 0;
};

}  // namespace hb
