/*
 * Polls the enemy's health each frame and, once it is used up, takes one off the count kept on the
 * "Scripts" object. Two chained delayed calls then stop the AI and destroy the object.
 */
#include "gameplay/DecreaseCounter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/kit/enemy/EnemyAI.h"
#include "gameplay/EnemyCounter.h"
#include "gameplay/EnemyHealth.h"

namespace hb {

void DecreaseCounter::Start() {
  flag = true;
  health_.Find(*gameObject());
}

void DecreaseCounter::Update() {
  if (!flag) return;
  EnemyHealth* health = health_.get(*gameObject());
  if (!health || health->CurrentHealth > 0) return;
  // Cleared first because health stays at zero until the object is gone; otherwise each frame
  // would count the same death again.
  flag = false;
  if (GameObject* scripts = gameObject()->world().Find("Scripts"))
    if (auto* counter = scripts->GetComponent<EnemyCounter>()) counter->TotalEnemies -= 1;
  Log::Info("Level Complete");
  if (auto* sound = GetComponent<AudioSource>()) sound->SetEnabled(true);
  // The AI is switched off after 2 s and the object goes 1 s after that.
  Invoke("MyFun1", 2);
}

void DecreaseCounter::MyFun1() {
  if (auto* ai = GetComponent<EnemyAI>()) ai->SetEnabled(false);
  Invoke("MyFun2", 1);
}

void DecreaseCounter::MyFun2() { gameObject()->world().Destroy(gameObject()); }

HB_REGISTER(DecreaseCounter) {
  t.Field("flag", &DecreaseCounter::flag);
  t.Method("MyFun1", &DecreaseCounter::MyFun1).Method("MyFun2", &DecreaseCounter::MyFun2);
}

}  // namespace hb
