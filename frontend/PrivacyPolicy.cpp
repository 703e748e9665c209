/*
 * Drives the consent as a sequence of two buttons. Initialize leaves only Accept pressable,
 * AcceptBTN hands the interactable state and the animation over to OK, and OkBTN stores the Once
 * flag and starts the scene change. When Start finds that flag set, it runs the same coroutine
 * without waiting for a press.
 */
#include "frontend/PrivacyPolicy.h"

#include "engine/anim/Animation.h"
#include "engine/core/Coroutine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "foundation/SceneNames.h"
#include "frontend/Links.h"
#include "frontend/MenuSupport.h"

namespace hb {

namespace {

// An unset animation is ignored, so a button without one still takes part in the sequence.
void SetAnimating(const Ref<Animation>& anim, bool on) {
  if (Animation* a = anim.get()) a->SetEnabled(on);
}

// Returns a pressed button to its normal size, whatever scale it has at that moment.
void ResetScale(const Ref<Button>& b) {
  if (Button* btn = b.get()) btn->transform()->SetLocalScale({1, 1, 1});
}

}  // namespace

void PrivacyPolicy::Start() {
  Initialize();
  if (PlayerPrefs::GetInt(menu::kOnce, 0) == 1) StartCoroutine(changeScene());
}

// Takes each animation from the button's own object, replacing what the two animation fields held
// before. A missing button is logged and the other one is still set up.
void PrivacyPolicy::Initialize() {
  if (Button* a = acceptBTN.get()) {
    a->SetInteractable(true);
    accept_UI_Anim = a->GetComponent<Animation>();
  } else {
    menu::ReportMissing("PrivacyPolicy", "acceptBTN");
  }
  if (Button* ok = ok_BTN.get()) {
    ok->SetInteractable(false);
    ok_UI_Anim = ok->GetComponent<Animation>();
  } else {
    menu::ReportMissing("PrivacyPolicy", "ok_BTN");
  }
  SetAnimating(ok_UI_Anim, false);
}

void PrivacyPolicy::AcceptBTN() {
  ResetScale(acceptBTN);
  if (Button* a = acceptBTN.get()) a->SetInteractable(false);
  if (Button* ok = ok_BTN.get()) ok->SetInteractable(true);
  SetAnimating(accept_UI_Anim, false);
  SetAnimating(ok_UI_Anim, true);
}

void PrivacyPolicy::OkBTN() {
  // Stored before the wait in changeScene, so the consent does not depend on the scene change
  // finishing.
  PlayerPrefs::SetInt(menu::kOnce, 1);
  ResetScale(ok_BTN);
  StartCoroutine(changeScene());
}

void PrivacyPolicy::OpenPrivacyPolicyLink() {
  if (privacyPolicyLink.empty()) return menu::ReportMissing("PrivacyPolicy", "privacyPolicyLink");
  links::Open(links::EncodeAddress(privacyPolicyLink), "PrivacyPolicy");
}

Task PrivacyPolicy::changeScene() {
  menu::Show(loading, true, "PrivacyPolicy", "loading");
  // The loading object stays up for six seconds before the load begins. If it is not set, that is
  // logged and the wait and the load still happen.
  co_await Seconds{6};
  SceneManager::LoadScene(SceneNames::MainMenu);
}

HB_REGISTER(PrivacyPolicy) {
  t.Field("privacyPolicyLink", &PrivacyPolicy::privacyPolicyLink)
      .Field("acceptBTN", &PrivacyPolicy::acceptBTN)
      .Field("ok_BTN", &PrivacyPolicy::ok_BTN)
      .Field("loading", &PrivacyPolicy::loading)
      .Field("accept_UI_Anim", &PrivacyPolicy::accept_UI_Anim)
      .Field("ok_UI_Anim", &PrivacyPolicy::ok_UI_Anim);
  t.Method("AcceptBTN", &PrivacyPolicy::AcceptBTN)
      .Method("OkBTN", &PrivacyPolicy::OkBTN)
      .Method("OpenPrivacyPolicyLink", &PrivacyPolicy::OpenPrivacyPolicyLink);
}

}  // namespace hb
