#include "gameplay/SetPositionOfPlayer.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/kit/character/ThirdPersonController.h"
#include "foundation/SingleInstance.h"
#include "gameplay/MissionSupport.h"
#include "gameplay/PlayerHealth.h"

namespace hb {

void SetPositionOfPlayer::Awake() {
  a = mission::StoredLevel();
  Transform* start = mission::LevelRef(LevelPositions, a, "SetPositionOfPlayer", "LevelPositions");
  // Detaching makes the start point independent of its former parent, such as a content root that
  // DisableLevel switches off.
  if (start) start->SetParent(nullptr);
  if (GameObject* content = mission::LevelRef(Levels, a, "SetPositionOfPlayer", "Levels")) content->SetActive(true);
  if (GameObject* player = PlayerGorilla.get()) {
    player->transform()->SetParent(nullptr);
    // Without a start point the player stays where the scene put it, though still detached.
    if (start) player->transform()->SetPositionAndRotation(start->position(), start->rotation());
  }
  // PlayerHealth::Start leaves CurrentHealth alone, so the 5 set here survives and shows as a bar
  // fill of 0.05.
  if (a == 1 || a == 7) SetPlayerHealth(5);
}

void SetPositionOfPlayer::Start() { ClaimInstance(instance, this, SingletonVariant::SceneLocalDuplicatesRemoved); }

void SetPositionOfPlayer::SetPlayerHealth(float health) {
  GameObject* player = PlayerGorilla.get();
  ThirdPersonController* controller = player ? player->GetComponentInChildren<ThirdPersonController>(true) : nullptr;
  PlayerHealth* ph = player ? player->GetComponentInChildren<PlayerHealth>(true) : nullptr;
  if (!controller) controller = ThirdPersonController::Of(engine());
  if (!ph) ph = gameObject()->world().FindObjectOfType<PlayerHealth>();
  if (controller) controller->SetStartingHealth(health);
  if (ph) ph->CurrentHealth = health;
}

// Sets the value rather than adding to it, so 5 becomes 100.
void SetPositionOfPlayer::IncreasePlayerHealth() { SetPlayerHealth(100); }

void SetPositionOfPlayer::DisableLevel(int num) {
  if (GameObject* content = mission::LevelRef(Levels, num, "SetPositionOfPlayer", "Levels")) content->SetActive(false);
}

HB_REGISTER(SetPositionOfPlayer) {
  t.Field("LevelPositions", &SetPositionOfPlayer::LevelPositions)
      .Field("Levels", &SetPositionOfPlayer::Levels)
      .Field("PlayerGorilla", &SetPositionOfPlayer::PlayerGorilla)
      .Field("a", &SetPositionOfPlayer::a);
  t.Method("IncreasePlayerHealth", &SetPositionOfPlayer::IncreasePlayerHealth)
      .Method("DisableLevel", &SetPositionOfPlayer::DisableLevel);
}

}  // namespace hb
