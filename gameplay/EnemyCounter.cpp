#include "gameplay/EnemyCounter.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "gameplay/GameStat.h"
#include "gameplay/MissionSupport.h"

namespace hb {

void EnemyCounter::Start() {
  int level = mission::StoredLevel();
  const int* targets = mission::LevelEntry(LevelEnemies, level, "EnemyCounter", "LevelEnemies");
  if (!targets) return;  // without a count the level is not won by targets
  TotalEnemies = *targets;
  Log::Info("Level Number: " + std::to_string(level) + "Total Enemies: " + std::to_string(TotalEnemies));
  MyFlag = true;
}

void EnemyCounter::Update() {
  // At or below zero: two targets falling between two frames take the
  // count from 1 straight to -1, and the mission must still be won.
  if (!MyFlag || TotalEnemies > 0) return;
  Log::Info("Total Enemies: " + std::to_string(TotalEnemies));
  if (auto* outcome = GetComponent<GameStat>()) outcome->CompleteFun1();
  MyFlag = false;
}

HB_REGISTER(EnemyCounter) {
  t.Field("LevelEnemies", &EnemyCounter::LevelEnemies)
      .Field("TotalEnemies", &EnemyCounter::TotalEnemies)
      .Field("MyFlag", &EnemyCounter::MyFlag);
}

}  // namespace hb
