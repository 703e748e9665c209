// Ends a mission in the gameplay scene; also carries the flag that sends the
// main menu straight to the level selection.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class GameStat : public Component {
  HB_COMPONENT(GameStat)
 public:
  // 1 after Next on a result panel, 0 once a gameplay scene wakes.
  static inline int Dummy = 0;
};

}  // namespace hb
