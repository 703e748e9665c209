#include "gameplay/EnemyHealth.h"

#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/kit/enemy/EnemyAI.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/ui/Image.h"
#include "gameplay/DecreaseCounter.h"
#include "gameplay/GoriilaScript.h"

namespace hb {

void EnemyHealth::Start() {
  DeadFlag = true;
  dummyHaelth = CurrentHealth;
  if (GameObject* bar = HealthBar.get()) bar_ = bar->GetComponent<Image>();
}

void EnemyHealth::Update() {
  GameObject* player = Player.get();
  Dis = player ? glm::distance(transform()->position(), player->transform()->position())
               : std::numeric_limits<float>::infinity();
  // A kick hurts while the world moves: a pause (or a result panel) holds the
  // kick's own timer, and must hold its damage too.
  if (Dis < kAttackReach && GoriilaScript::AttackFlag && Time::deltaTime() > 0) CurrentHealth -= 1;
  // The bar changes with the health only: a crowd at full health leaves its
  // bars alone instead of reaching for each one every frame.
  float fill = dummyHaelth > 0 ? CurrentHealth / dummyHaelth : 0;
  if (fill != barFill_) {
    if (Image* image = bar_.get()) image->SetFillAmount(fill);
    barFill_ = fill;
  }
  if (CurrentHealth <= 0 && DeadFlag) {
    if (auto* anim = gameObject()->GetComponentInChildren<Animator>(true)) anim->SetTrigger("Dead");
    DeadFlag = false;
    // A beaten wolf must not go on biting while it falls.
    if (auto* ai = GetComponent<EnemyAI>()) ai->StandDown();
    // Used up: off the minimap, and no longer a place to go or a warning.
    if (auto* marker = GetComponent<MinimapMarker>()) marker->RemoveIcon();
    Invoke("MyFun1", 3);
  }
}

void EnemyHealth::MyFun1() {
  if (!GetComponent<DecreaseCounter>()) gameObject()->world().Destroy(gameObject());
}

HB_REGISTER(EnemyHealth) {
  t.Field("HealthBar", &EnemyHealth::HealthBar)
      .Field("CurrentHealth", &EnemyHealth::CurrentHealth)
      .Field("Player", &EnemyHealth::Player)
      .Field("DeadFlag", &EnemyHealth::DeadFlag);
  t.Method("MyFun1", &EnemyHealth::MyFun1);
}

}  // namespace hb
