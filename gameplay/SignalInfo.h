// The three lamps of a traffic light as objects: one lit at a time.
#pragma once

#include <cstdint>

#include "engine/core/Enum.h"
#include "engine/core/Reflection.h"

namespace hb {

class SignalInfo : public Component {
  HB_COMPONENT(SignalInfo)
 public:
  enum class SignalLightType : int32_t { RED = 0, YELLOW = 1, GREEN = 2 };

  Ref<GameObject> red;
  Ref<GameObject> yellow;
  Ref<GameObject> green;

  // All three off, then the named one on; a value outside the three leaves them all off.
  void onLight(SignalLightType sType);
};

HB_ENUM_NAMES(SignalInfo::SignalLightType, RED, YELLOW, GREEN)

}  // namespace hb
