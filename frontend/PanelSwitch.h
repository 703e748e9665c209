// A button's way to open a panel that has no operation of its own to open
// it: hides `hide`, then shows `show`, with the click sound.
#pragma once

#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class PanelSwitch : public Component {
  HB_COMPONENT(PanelSwitch)
 public:
  std::vector<Ref<GameObject>> show;
  std::vector<Ref<GameObject>> hide;

  void Switch();
};

}  // namespace hb
