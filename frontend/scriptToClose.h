// A panel that closes itself about 2.5 s after it opens, taking the cash
// overlay with it; in the main menu the cross-promotion icon comes back.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class scriptToClose : public Component {
  HB_COMPONENT(scriptToClose)
 public:
  float timeMax = 2.49f;
  float currentTime = 0;

  void closeFunction();

  void OnEnable() override;
  void Update() override;
};

}  // namespace hb
