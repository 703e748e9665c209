// The player's health (100 is full): the health bar, the red damage flash,
// and the failure chain once the bar runs empty.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/UiEvent.h"

namespace hb {

class GameStat;

class PlayerHealth : public Component {
  HB_COMPONENT(PlayerHealth)
 public:
  float CurrentHealth = 100;
  UiEvent DamageEvent;  // designer-bound reactions to a hit
  UiEvent DeathEvent;   // and to death
  Ref<GameObject> HealthImage;  // carries the bar's Image
  Ref<GameObject> HorseObject;  // the animated model
  Ref<GameObject> DamagaImage;  // carries DamageImage
  Ref<GameStat> Scr;

  // The enemy AI calls this when an enemy hits the player.
  void DamagePlayer(int DamageAmount);
  void PlayerDeath();
  void Death();

  bool dead() const { return !DieFlag; }

  void Start() override;
  void Update() override;

 private:
  bool DieFlag = false;  // armed on the first frame until the death is handled
};

}  // namespace hb
