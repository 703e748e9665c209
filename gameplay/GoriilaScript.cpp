#include "gameplay/GoriilaScript.h"

#include <string>

#include "character/SwimScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/ContentError.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/character/ThirdPersonController.h"
#include "engine/kit/joystick/TouchJoystick.h"
#include "foundation/Progress.h"

namespace hb {

bool GoriilaScript::AttackFlag = false;

namespace {

// An unset reference is skipped, so a scene may leave out any of the sounds.
void SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

void GoriilaScript::Start() {
  AttackFlag = false;
  int n = Progress::Read(Progress::kSelectedPlayer);
  if (n < 0 || n >= static_cast<int>(horses.size())) {
    // The stored choice stays as it is; the player still gets a horse to ride.
    HB_CONTENT_ERROR("horses[" + std::to_string(n) + "] is outside the array of " + std::to_string(horses.size()) +
                     " horses; horse 0 is shown");
    if (horses.empty()) return;
    n = 0;
  }
  GameObject* horse = horses[static_cast<size_t>(n)].get();
  if (!horse) {
    HB_CONTENT_ERROR("horses[" + std::to_string(n) + "] is not set");
    return;
  }
  horse->SetActive(true);
  myAnim = horse->GetComponentInChildren<Animator>();
}

void GoriilaScript::Update() {
  Animator* own = GetComponent<Animator>();
  // The parameter is checked before it is read; without an Animator or a "Speed" parameter the
  // speed counts as 0, meaning standing still.
  float speed = own && own->HasParameter("Speed") ? own->GetFloat("Speed") : 0.0f;
  Animator* anim = myAnim.get();
  // A speed of exactly 0.1 still counts as standing. Above it, Walk and Run are set as opposites,
  // and so are their two sounds.
  if (speed > 0.1f) {
    auto* controller = GetComponent<ThirdPersonController>();
    bool run = controller && controller->sprintSwitch;
    if (anim) {
      anim->SetBool("Walk", !run);
      anim->SetBool("Run", run);
    }
    SetActive(RunSound, run);
    SetActive(WalkSound, !run);
  } else if (!SwimScript::SwimFlag) {
    if (anim) {
      anim->SetBool("Idle", true);
      anim->SetBool("Walk", false);
    }
    SetActive(RunSound, false);
    SetActive(WalkSound, false);
  }
}

void GoriilaScript::RunHorse() {
  if (auto* controller = GetComponent<ThirdPersonController>()) controller->sprintSwitch = true;
}

void GoriilaScript::RunHorseOff() {
  if (auto* controller = GetComponent<ThirdPersonController>()) controller->sprintSwitch = false;
}

void GoriilaScript::AttackOn() {
  if (AttackFlag) return;  // one attack at a time
  if (Animator* anim = myAnim.get()) anim->SetBool("Attack", true);
  // Set before the coroutine starts, so a second press during the attack returns at the top and
  // cannot start another timer.
  AttackFlag = true;
  SetJoystickEnabled(false);  // no steering while attacking
  SetActive(AttackSound, true);
  StartCoroutine(EndAttack());
}

Task GoriilaScript::EndAttack() {
  // The attack lasts 2.5 seconds of coroutine time, and Update keeps running meanwhile.
  co_await Seconds{2.5};
  AttackOff();
}

void GoriilaScript::AttackOff() {
  if (SwimScript::SwimFlag) return;
  if (Animator* anim = myAnim.get()) {
    anim->SetBool("Idle", true);
    anim->SetBool("Attack", false);
  }
  AttackFlag = false;
  SetJoystickEnabled(true);
  SetActive(AttackSound, false);
}

void GoriilaScript::SetJoystickEnabled(bool on) {
  if (GameObject* js = JoyStick.get())
    if (auto* stick = js->GetComponent<TouchJoystick>()) stick->SetEnabled(on);
}

HB_REGISTER(GoriilaScript) {
  t.Field("horses", &GoriilaScript::horses)
      .Field("WalkSound", &GoriilaScript::WalkSound)
      .Field("RunSound", &GoriilaScript::RunSound)
      .Field("AttackSound", &GoriilaScript::AttackSound)
      .Field("JoyStick", &GoriilaScript::JoyStick);
  t.Method("RunHorse", &GoriilaScript::RunHorse)
      .Method("RunHorseOff", &GoriilaScript::RunHorseOff)
      .Method("AttackOn", &GoriilaScript::AttackOn)
      .Method("AttackOff", &GoriilaScript::AttackOff);
}

}  // namespace hb
