// Demo: buttons wired to FlurryEventsBtnClick send an event named after themselves.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class OrtoAnalyticsDemo : public Component {
  HB_COMPONENT(OrtoAnalyticsDemo)
 public:
  void FlurryEventsBtnClick(GameObject* button);
};

}  // namespace hb
