#include "frontend/scriptToClose.h"

#include "economy/cashBundlesManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/SceneNames.h"
#include "services/CrossPromoClientController.h"

namespace hb {

void scriptToClose::OnEnable() {
  Time::SetTimeScale(1);
  timeMax = 2.49f;
  currentTime = 0;
  gameObject()->SetActive(true);
  CrossPromoClientController::Instance()->HideIcons();
}

void scriptToClose::Update() {
  currentTime += Time::deltaTime();
  if (currentTime > timeMax) closeFunction();
}

void scriptToClose::closeFunction() {
  gameObject()->SetActive(false);
  cashBundlesManager::hideCashBundleS();
  if (SceneManager::ActiveSceneName() == SceneNames::MainMenu)
    CrossPromoClientController::Instance()->ShowIcons(ScreeName::MainMenu);
}

HB_REGISTER(scriptToClose) {
  t.Field("timeMax", &scriptToClose::timeMax).Field("currentTime", &scriptToClose::currentTime);
  t.Method("closeFunction", &scriptToClose::closeFunction);
}

}  // namespace hb
