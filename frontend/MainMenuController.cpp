#include "frontend/MainMenuController.h"

#include <string>

#include "economy/CashText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/MenuReturn.h"
#include "foundation/PlayerPrefz.h"
#include "foundation/Progress.h"
#include "frontend/LevelSelection.h"
#include "frontend/Links.h"
#include "frontend/MenuSupport.h"
#include "frontend/MenuPanels.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

void MainMenuController::Awake() {
  if (OrtoAdsManager::IsPresent()) {
    OrtoAdsManager::Instance()->showBanner();
    OrtoAdsManager::Instance()->hideNativeRect();
  }
}

void MainMenuController::OnEnable() {
  if (Text* t = cashText.get()) t->text = FormatCash(cashFormat, Progress::PlayerCash());
  Log::Info("OnEnable Called");
  menu::ShowIfSet(watchVideo, true);
}

void MainMenuController::Start() {
  Log::Info("Start function called");
  Time::SetTimeScale(1);
  menu::IconsOn();
  if (MenuReturn::Dummy == 1) openVehicalSelection();
  GTSoundManager::PlayIfLive(GTSoundManager::SoundName::MMMUSIC);
}

void MainMenuController::openVehicalSelection() {
  SharedContent* shared = sharedContent.get();
  if (!shared) return menu::ReportMissing("MainMenuController", "sharedContent");
  // The level selection first: without it the main menu stays up.
  if (!menu::Show(shared->levelselection, true, "SharedContent", "levelselection")) return;
  // From here on a missing reference no longer stops the switch: it is logged, and the ad and the
  // event still follow.
  menu::Show(shared->mainMenu, false, "SharedContent", "mainMenu");
  menu::ShowIfSet(watchVideo, false);
  menu::Click();
  menu::IconsOff();
  if (OrtoAdsManager::IsPresent()) OrtoAdsManager::Instance()->ShowInterstitial(PlaceholderName::MainMenuPlay);
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::PlayBtn);
}

void MainMenuController::openTuttorialPanel() {
  menu::Click();
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::HelpBtn);
  menu::Show(tuttorialPanel, true, "MainMenuController", "tuttorialPanel");
}

void MainMenuController::closeTuttorialPanel() {
  menu::Click();
  menu::Show(tuttorialPanel, false, "MainMenuController", "tuttorialPanel");
}

void MainMenuController::wathcVideo() {
  PlayerPrefz::AddIntoTotalCash(menu::WholeAmount(watchVideoReward));
  // The bus cash shows only on the bus panel: say here that it arrived.
  GameObject* notice = rewardNotice.get();
  if (!notice) return;
  if (Text* t = rewardNoticeText.get()) t->text = FormatCash(rewardNoticeFormat, PlayerPrefz::GetTotalCash());
  notice->SetActive(true);
  CancelInvoke("HideRewardNotice");
  Invoke("HideRewardNotice", rewardNoticeSeconds);
}

void MainMenuController::HideRewardNotice() { menu::ShowIfSet(rewardNotice, false); }

void MainMenuController::OpenPrivacy() { links::Open(links::PrivacyPage(), "MainMenuController"); }

HB_REGISTER(MainMenuController) {
  t.Field("sharedContent", &MainMenuController::sharedContent)
      .Field("tuttorialPanel", &MainMenuController::tuttorialPanel)
      .Field("cashText", &MainMenuController::cashText)
      .Field("cashFormat", &MainMenuController::cashFormat)
      .Field("watchVideo", &MainMenuController::watchVideo)
      .Field("watchVideoReward", &MainMenuController::watchVideoReward)
      .Field("rewardNotice", &MainMenuController::rewardNotice)
      .Field("rewardNoticeText", &MainMenuController::rewardNoticeText)
      .Field("rewardNoticeFormat", &MainMenuController::rewardNoticeFormat)
      .Field("rewardNoticeSeconds", &MainMenuController::rewardNoticeSeconds);
  t.Method("openVehicalSelection", &MainMenuController::openVehicalSelection)
      .Method("openTuttorialPanel", &MainMenuController::openTuttorialPanel)
      .Method("closeTuttorialPanel", &MainMenuController::closeTuttorialPanel)
      .Method("wathcVideo", &MainMenuController::wathcVideo)
      .Method("OpenPrivacy", &MainMenuController::OpenPrivacy)
      .Method("HideRewardNotice", &MainMenuController::HideRewardNotice);
}

}  // namespace hb
