/*
 * Runs the splash as a single coroutine started by Start, so the delay passes while frames keep
 * running.
 */
#include "frontend/SplashScreen.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "services/OrtoAdsManager.h"

namespace hb::FScript {

void SplashScreen::Start() { StartCoroutine(changeScene()); }

Task SplashScreen::changeScene() {
  if (OrtoAdsManager::IsPresent()) {
    OrtoAdsManager::Instance()->hideBanner();
    OrtoAdsManager::Instance()->hideNativeRect();
  }
  co_await Seconds{changeAfter};
  // Tested after the delay, so an empty name is logged late and the app stays on this scene.
  if (nextScene.empty()) {
    Log::Error("SplashScreen: nextScene is not set");
    co_return;
  }
  SceneManager::LoadScene(nextScene);
}

HB_REGISTER_AS(SplashScreen, "SplashScreen") {
  t.Field("nextScene", &SplashScreen::nextScene).Field("changeAfter", &SplashScreen::changeAfter);
}

}  // namespace hb::FScript
