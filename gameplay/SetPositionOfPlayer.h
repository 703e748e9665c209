// Puts the player at the start point of the level being played and switches
// that level's content on. Levels 1 and 7 start the player nearly dead: their
// health pickup restores full health.
#pragma once

#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class SetPositionOfPlayer : public Component {
  HB_COMPONENT(SetPositionOfPlayer)
 public:
  static inline Ref<SetPositionOfPlayer> instance;  // registered on the first frame

  std::vector<Ref<Transform>> LevelPositions;  // by level: start position and rotation
  std::vector<Ref<GameObject>> Levels;         // by level: content root
  Ref<GameObject> PlayerGorilla;               // the player character's root
  int a = 0;                                   // the level read at wake-up

  // Full health for the character controller and the player's health.
  void IncreasePlayerHealth();
  void DisableLevel(int num);

  void Awake() override;
  void Start() override;

 private:
  void SetPlayerHealth(float health);
};

}  // namespace hb
