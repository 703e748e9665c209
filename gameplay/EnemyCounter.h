// Counts the targets of the level (enemies to defeat plus wood to collect)
// and starts the completion chain once none is left.
#pragma once

#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class EnemyCounter : public Component {
  HB_COMPONENT(EnemyCounter)
 public:
  std::vector<int> LevelEnemies;  // by level: targets of the level
  int TotalEnemies = 0;           // targets still open
  bool MyFlag = false;            // counting armed

  void Start() override;
  void Update() override;
};

}  // namespace hb
