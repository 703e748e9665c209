/*
 * Tracks health and runs the failure chain once when it is used up. DamagePlayer only lowers the
 * number and raises events; Update turns it into the bar's fill and notices when that is empty.
 * DieFlag, armed in Start, keeps the chain from repeating every frame.
 */
#include "gameplay/PlayerHealth.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "gameplay/DamageImage.h"
#include "gameplay/GameStat.h"

namespace hb {

void PlayerHealth::Start() { DieFlag = true; }

void PlayerHealth::DamagePlayer(int DamageAmount) {
  CurrentHealth -= static_cast<float>(DamageAmount);
  DamageEvent.Invoke();
  if (GameObject* flash = DamagaImage.get()) {
    flash->SetActive(true);
    if (auto* d = flash->GetComponent<DamageImage>()) d->flag = true;
  }
  if (CurrentHealth <= 0) DeathEvent.Invoke();
}

// Raises the event without touching CurrentHealth, so this call alone does not empty the bar that
// Update watches.
void PlayerHealth::PlayerDeath() { DeathEvent.Invoke(); }

void PlayerHealth::Death() {
  if (GameObject* horse = HorseObject.get())
    if (auto* anim = horse->GetComponentInChildren<Animator>(true)) anim->SetBool("Die", true);
}

void PlayerHealth::Update() {
  float fill = CurrentHealth / 100;
  if (GameObject* bar = HealthImage.get())
    if (auto* image = bar->GetComponent<Image>()) {
      image->SetFillAmount(fill);
      // The fill is read back, so the image's own value decides death; without an image the plain
      // quotient does. Health 5 minus a hit of 10 gives -5, a quotient of -0.05.
      fill = image->fillAmount();
    }
  if (!(fill > 0) && DieFlag) {
    Death();
    if (auto* sound = GetComponent<AudioSource>()) sound->SetEnabled(true);
    // Scr wins when set; otherwise the shared GameStat instance is told of the failure.
    GameStat* outcome = Scr.get() ? Scr.get() : GameStat::instance.get();
    if (outcome) outcome->FailFun1();
    DieFlag = false;
  }
}

HB_REGISTER(PlayerHealth) {
  t.Field("CurrentHealth", &PlayerHealth::CurrentHealth)
      .Field("DamageEvent", &PlayerHealth::DamageEvent)
      .Field("DeathEvent", &PlayerHealth::DeathEvent)
      .Field("HealthImage", &PlayerHealth::HealthImage)
      .Field("HorseObject", &PlayerHealth::HorseObject)
      .Field("DamagaImage", &PlayerHealth::DamagaImage)
      .Field("Scr", &PlayerHealth::Scr);
  t.Method("DamagePlayer", &PlayerHealth::DamagePlayer)
      .Method("PlayerDeath", &PlayerHealth::PlayerDeath)
      .Method("Death", &PlayerHealth::Death);
}

}  // namespace hb
