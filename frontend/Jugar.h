// On the main menu: shows the stored cash on the menu's coin label when it
// starts, and keeps the cross-promotion icon hidden while it is active.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class Jugar : public Component {
  HB_COMPONENT(Jugar)
 public:
  void Start() override;
  void Update() override;
};

}  // namespace hb
