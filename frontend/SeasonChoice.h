// Remembers the season chosen on the track panel, so the mission world can
// be dressed for it (snow in winter).
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class SeasonChoice : public Component {
  HB_COMPONENT(SeasonChoice)
 public:
  static constexpr const char* kKey = "Season";  // int: 0 summer, 1 winter
  static constexpr int kWinter = 1;

  static int Stored();  // 0 when nothing was chosen yet
  void Choose(int season);
};

}  // namespace hb
