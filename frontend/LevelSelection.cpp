#include "frontend/LevelSelection.h"

#include <string>

#include "economy/CashText.h"
#include "engine/anim/Animation.h"
#include "engine/core/ContentError.h"
#include "engine/core/Application.h"
#include "engine/core/Coroutine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/PlayerPrefz.h"
#include "foundation/Progress.h"
#include "foundation/SceneNames.h"
#include "foundation/SessionManager.h"
#include "foundation/SingleInstance.h"
#include "frontend/MenuSupport.h"
#include "frontend/MenuPanels.h"
#include "frontend/MainMenuController.h"
#include "frontend/VehicalSelectionController.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

namespace {

constexpr int kLastPage = 2;

void PlayLevelCome(const Ref<GameObject>& page) {
  if (GameObject* go = page.get())
    if (auto* anim = go->GetComponent<Animation>()) anim->Play("LevelCome");
}

void SetShown(const Ref<GameObject>& ref, bool on) {
  // Update calls this each frame, so SetActive is called only when the state really changes.
  GameObject* go = ref.get();
  if (go && go->activeSelf() != on) go->SetActive(on);
}

int UnlockedCount() { return PlayerPrefz::GetTotalUnlockedLevels(); }

}  // namespace

void LevelSelection::OpenButton(int k) {
  if (k < 0 || static_cast<size_t>(k) >= Levels.size()) return;
  GameObject* button = Levels[static_cast<size_t>(k)].get();
  if (!button) return HB_CONTENT_ERROR("Levels has no button for level " + std::to_string(k));
  if (button->transform()->childCount() > 1) button->transform()->GetChild(1)->gameObject()->SetActive(false);
  else HB_CONTENT_ERROR("level button " + std::to_string(k) + " has no lock (its second child)");
  if (auto* b = button->GetComponent<Button>()) b->SetInteractable(true);
}

void LevelSelection::Awake() {
  int open = UnlockedCount();
  // The stored count is also the index of the highest open level, hence the <=: a count of 0 opens
  // level 0, and a count of 3 opens levels 0 to 3. The size test stops a count larger than the
  // button list.
  for (int k = 0; k <= open && static_cast<size_t>(k) < Levels.size(); ++k) OpenButton(k);
  i = 0;
  PlayLevelCome(LV1_4);
}

void LevelSelection::Start() {
  if (!ClaimInstance(instance, this, SingletonVariant::SceneLocalDuplicatesRemoved)) return;
  if (Text* t = cashText.get()) t->text = FormatCash(cashFormat, Progress::PlayerCash());
}

void LevelSelection::OnEnable() { menu::ShowIfSet(watchVideo, false); }

void LevelSelection::Update() {
  SetShown(LeftBut, i != 0);
  SetShown(RightBut, i != kLastPage);
}

void LevelSelection::RightButton() {
  menu::Click();
  if (i >= kLastPage) return HB_CONTENT_ERROR("no page after page " + std::to_string(i + 1));
  ++i;
  if (i == 1) {
    menu::Show(LV1_4, false, "LevelSelection", "LV1_4");
    menu::Show(LV5_8, true, "LevelSelection", "LV5_8");
    PlayLevelCome(LV5_8);
  } else if (i == 2) {
    menu::Show(LV9_12, true, "LevelSelection", "LV9_12");
    PlayLevelCome(LV9_12);
    menu::Show(LV5_8, false, "LevelSelection", "LV5_8");
  }
}

void LevelSelection::LeftButton() {
  menu::Click();
  if (i <= 0) return HB_CONTENT_ERROR("no page before page 1");
  --i;
  if (i == 0) {
    menu::Show(LV1_4, true, "LevelSelection", "LV1_4");
    PlayLevelCome(LV1_4);
    menu::Show(LV5_8, false, "LevelSelection", "LV5_8");
  } else if (i == 1) {
    menu::Show(LV5_8, true, "LevelSelection", "LV5_8");
    PlayLevelCome(LV5_8);
    menu::Show(LV9_12, false, "LevelSelection", "LV9_12");
  }
}

void LevelSelection::LevelClicked(int LevelNo) {
  if (LevelNo < 0 || LevelNo >= SessionManager::TotalLevels) {
    return HB_CONTENT_ERROR("no level " + std::to_string(LevelNo) + " (levels are 0 to " +
                      std::to_string(SessionManager::TotalLevels - 1) + ")");
  }
  menu::Click();
  SessionManager::CurrentLevel = LevelNo;
  Progress::ChooseLevel(LevelNo);
  // A fresh start: a won flag left over from an earlier visit must not end this level at once.
  SessionManager::GameComplete = false;
  if (SharedContent* shared = sharedcontent.get()) {
    menu::Show(shared->loadingScreen, false, "SharedContent", "loadingScreen");
    menu::Show(shared->loadingScreen, true, "SharedContent", "loadingScreen");
  } else {
    menu::ReportMissing("LevelSelection", "sharedcontent");
  }
  if (Application::platform() == "Android") {
    if (OrtoAdsManager::IsPresent()) OrtoAdsManager::Instance()->ShowInterstitial(PlaceholderName::LvlSelectNext);
    CrossPromoClientController::Instance()->ShowIcons(ScreeName::Loading);
    OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::LevelPlay, LevelNo + 1);
  }
  Invoke("OnGame", 1.5f);
}

void LevelSelection::OnGame() {
  SceneManager::LoadScene(SceneNames::VehicleSelection);
  // The object may have been switched off during the delay, as BtnBack does, so the follow-up
  // coroutine starts only while it is active.
  if (gameObject()->activeInHierarchy()) StartCoroutine(LeaveForShop());
}

Task LevelSelection::LeaveForShop() {
  co_await NextFrame{};
  // Still here: the load failed (the engine said why). Take the loading
  // screen down so the menu can be used again.
  if (SharedContent* shared = sharedcontent.get()) menu::ShowIfSet(shared->loadingScreen, false);
}

void LevelSelection::UnlockLevel() {
  Ref<LevelSelection> self(this);
  OrtoAdsManager::Instance()->ShowRewardedVideo(
      PlaceholderName::LvlSelectionRewarded, [self](const std::string& adState, const std::string&) {
        if (adState != kRewardedResultComplete) return;
        LevelSelection* ls = self.get();
        if (!ls) return;
        int open = PlayerPrefz::GetTotalUnlockedLevels();
        if (open + 1 >= static_cast<int>(ls->Levels.size())) return;
        PlayerPrefz::SetUnlockNextLevel(open);
        Log::Info("Level Unlocked");
        ls->OpenButton(PlayerPrefz::GetTotalUnlockedLevels());
        menu::Show(ls->RewardPanel, true, "LevelSelection", "RewardPanel");
        ls->Invoke("AwardFalse", 2.5f);
      });
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::WatchVideoUnlockLvl);
}

void LevelSelection::AwardFalse() { menu::ShowIfSet(RewardPanel, false); }

void LevelSelection::BtnBack() {
  menu::Click();
  gameObject()->SetActive(false);
  CrossPromoClientController::Instance()->ShowIcons(ScreeName::MainMenu);
  // The usual way back goes through the bus panel's controller. An unset object and an object
  // without that component both leave bus null and lead to the fallback below.
  GameObject* busPanel = VehicleSelectionGO.get();
  auto* bus = busPanel ? busPanel->GetComponent<VehicalSelectionController>() : nullptr;
  if (bus) return bus->openMainMenu();
  menu::ReportMissing("LevelSelection", "VehicleSelectionGO");
  // Back must never strand the player on an empty screen.
  if (SharedContent* shared = sharedcontent.get()) menu::Show(shared->mainMenu, true, "SharedContent", "mainMenu");
}

HB_REGISTER(LevelSelection) {
  t.Field("VehicleSelectionGO", &LevelSelection::VehicleSelectionGO)
      .Field("sharedcontent", &LevelSelection::sharedcontent)
      .Field("Levels", &LevelSelection::Levels)
      .Field("i", &LevelSelection::i)
      .Field("LeftBut", &LevelSelection::LeftBut)
      .Field("RightBut", &LevelSelection::RightBut)
      .Field("LV1_4", &LevelSelection::LV1_4)
      .Field("LV5_8", &LevelSelection::LV5_8)
      .Field("LV9_12", &LevelSelection::LV9_12)
      .Field("cashText", &LevelSelection::cashText)
      .Field("cashFormat", &LevelSelection::cashFormat)
      .Field("RewardPanel", &LevelSelection::RewardPanel)
      .Field("watchVideo", &LevelSelection::watchVideo);
  t.Method("LevelClicked", &LevelSelection::LevelClicked)
      .Method("RightButton", &LevelSelection::RightButton)
      .Method("LeftButton", &LevelSelection::LeftButton)
      .Method("UnlockLevel", &LevelSelection::UnlockLevel)
      .Method("AwardFalse", &LevelSelection::AwardFalse)
      .Method("BtnBack", &LevelSelection::BtnBack)
      .Method("OnGame", &LevelSelection::OnGame);
}

}  // namespace hb
