// An enemy's health bar. Every frame of an attack by the player within 10
// units costs the enemy 1 health; at 0 it plays its death and is removed
// 3 s later (by its DecreaseCounter when it counts towards the mission).
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class Image;

class EnemyHealth : public Component {
  HB_COMPONENT(EnemyHealth)
 public:
  static constexpr float kAttackReach = 10;

  Ref<GameObject> HealthBar;  // carries the bar's Image
  float CurrentHealth = 100;  // the scene's value is the starting health
  Ref<GameObject> Player;
  bool DeadFlag = false;      // armed until the death has been handled

  float distanceToPlayer() const { return Dis; }

  void MyFun1();

  void Start() override;
  void Update() override;

 private:
  float Dis = 0;
  float dummyHaelth = 0;  // the starting health, for the bar
  float barFill_ = -1;    // what this last showed on the bar
  Ref<Image> bar_;
};

}  // namespace hb
