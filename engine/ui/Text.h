// A line or block of text. `alignment` places it in its rectangle.
#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace hb {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
HB_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
              LowerCenter, LowerRight)

class Text : public Graphic {
  HB_COMPONENT(Text)
 public:
  // Labels let presses through to what lies under them unless asked not to.
  Text() {
    color = {0.2f, 0.2f, 0.2f, 1};
    raycastTarget = false;
  }

  std::string text;
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace hb
