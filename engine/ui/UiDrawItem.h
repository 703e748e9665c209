// One widget to draw, as UiLayout::Collect lists them: back to front.
#pragma once

#include <cstdint>

#include "engine/core/Fwd.h"
#include "engine/ui/UiRect.h"

namespace hb {

class Component;
class GameObject;

struct UiDrawItem {
  // Image and Text are graphics; the others are listed so that a host can
  // draw their state (and a default look when they have no graphic).
  enum class Kind : uint8_t { Image, Text, Button, InputField, Slider };

  Kind kind = Kind::Image;
  const Component* widget = nullptr;  // the Image, Text, Button … itself
  GameObject* object = nullptr;
  UiRect rect;                        // screen pixels, origin bottom-left, y up
  float scale = 1;                    // canvas units to pixels (font sizes, borders)
  bool raycastTarget = false;         // presses stop here
  int sortingOrder = 0;               // of the canvas
  uint32_t sequence = 0;              // tree order within the sorting order
};

}  // namespace hb
