#include "gameplay/EnableEnemies.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "foundation/SingleInstance.h"
#include "gameplay/MissionSupport.h"

namespace hb {

void EnableEnemies::Enemies::Reflect(TypeBuilder<Enemies>& t) { t.Field("enemies", &Enemies::enemies); }

void EnableEnemies::Singleton() { ClaimInstance(instance, this, SingletonVariant::SceneLocalDuplicatesRemoved); }

void EnableEnemies::Start() {
  Singleton();
  levelNum = mission::StoredLevel();
}

void EnableEnemies::EnableAllEnemies() {
  Log::Info("Level Number For Enemies: " + std::to_string(levelNum));
  const Enemies* level = mission::LevelEntry(enemiesList, levelNum, "EnableEnemies", "enemiesList");
  if (!level) return;
  const std::string line =
      "Enemies: " + std::to_string(level->enemies.size()) + "Level Num: " + std::to_string(levelNum);
  for (const Ref<GameObject>& enemy : level->enemies) {
    mission::SetActive(enemy, true);
    Log::Info(line);
  }
}

HB_REGISTER(EnableEnemies) {
  t.Field("enemiesList", &EnableEnemies::enemiesList).Field("levelNum", &EnableEnemies::levelNum);
  t.Method("EnableAllEnemies", &EnableEnemies::EnableAllEnemies).Method("Singleton", &EnableEnemies::Singleton);
}

}  // namespace hb
