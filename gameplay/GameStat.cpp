#include "gameplay/GameStat.h"

#include <algorithm>
#include <string>

#include "character/TPCamera.h"
#include "engine/anim/Animation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "foundation/CashMath.h"
#include "foundation/Progress.h"
#include "foundation/SceneNames.h"
#include "foundation/SessionManager.h"
#include "foundation/SingleInstance.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/MissionSupport.h"
#include "services/CrossPromoBanner.h"
#include "services/CrossPromoClientController.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

using mission::SetActive;

void GameStat::Awake() {
  if (OrtoAdsManager::IsPresent()) {
    OrtoAdsManager::Instance()->showBanner();
    OrtoAdsManager::Instance()->hideNativeRect();
  }
  if (CrossPromoClientController::IsPresent()) CrossPromoClientController::Instance()->HideIcons();
  Dummy = 0;
}

void GameStat::Start() {
  if (!ClaimInstance(instance, this, SingletonVariant::SceneLocalDuplicatesRemoved)) return;
  if (Text* plate = NamePlate.get()) plate->text = PlayerPrefs::GetString(mission::kUserName);
  Time::SetTimeScale(1);
}

bool GameStat::Refuses(Outcome wanted) {
  if (outcome_ == Outcome::None || outcome_ == wanted) return false;
  Log::Info(wanted == Outcome::Won ? "Mission already lost: completion ignored"
                                   : "Mission already won: failure ignored");
  return true;
}

bool GameStat::Decide(Outcome wanted) {
  if (Refuses(wanted)) return false;
  outcome_ = wanted;
  return true;
}

void GameStat::CompleteFun1() {
  if (Refuses(Outcome::Won)) return;
  underWay_ = true;
  Invoke("CompleteFun2", 3);
}
void GameStat::CompleteFun1_2() {
  if (Refuses(Outcome::Won)) return;
  underWay_ = true;
  Invoke("CompleteFun2_2", 3);
}
void GameStat::FailFun1() {
  if (Refuses(Outcome::Lost) || AlreadyLost()) return;
  underWay_ = true;
  Invoke("FailFun2", 3);
}

void GameStat::ControlsAway(bool flyAround) {
  CrossPromoClientController::Instance()->HideIcons();
  SetActive(AttackButton, false);
  SetActive(RunButton, false);
  SetActive(JoyStickButton, false);
  SetActive(Trackpad, false);
  if (GameObject* map = MiniMap.get()) map->transform()->SetLocalScale({0, 0, 0});
  GameObject* rig = TpCamera.get();
  if (!rig) return;
  if (auto* cam = rig->GetComponent<TPCamera>()) cam->SetEnabled(false);
  if (flyAround)
    if (auto* anim = rig->GetComponent<Animation>()) anim->Play("RotationalCamera");
}

bool GameStat::AlreadyLost() const {
  if (outcome_ != Outcome::Lost) return false;
  Log::Info("Mission already lost: failure ignored");
  return true;
}

const LevelThings::levels* GameStat::EndCutscene() const {
  const GamePlayManager* session = GamePlayManager::Instance.get();
  const LevelThings* table = session ? session->mLevelthings.get() : nullptr;
  const LevelThings::levels* r = table ? table->CurrentRecord() : nullptr;
  return r && r->HaveCutscene && r->PlayOnLast && r->Cutscene ? r : nullptr;
}

void GameStat::CompleteFun2() {
  if (Refuses(Outcome::Won)) return;
  // A level whose record ends in a cutscene plays it in place of the
  // fly-around, seen through its own camera; the panel waits for its end.
  if (const LevelThings::levels* finale = EndCutscene()) {
    ControlsAway(false);
    SetActive(TpCamera, false);
    SetActive(finale->Cutscene, true);
    Invoke("CompleteFun3", std::max(10.0f, finale->CutsceneTime));
    return;
  }
  ControlsAway(true);
  Invoke("CompleteFun3", 10);
}

void GameStat::CompleteFun2_2() {
  if (Refuses(Outcome::Won)) return;
  ControlsAway(false);
  Invoke("CompleteFun3", 2);
}

void GameStat::PanelServices(PlaceholderName placement) {
  if (OrtoAdsManager::IsPresent()) {
    OrtoAdsManager* ads = OrtoAdsManager::Instance();
    ads->ShowInterstitial(placement);
    ads->hideBanner();
    ads->showNativeRect();
  }
  if (CrossPromoBanner::IsPresent()) CrossPromoBanner::Instance()->ShowCrossPromoBanner();
}

void GameStat::ShowWhatWasWon(int level) {
  // Where the panel's box has texts for them: the reward in its first child,
  // the level (counted from 1, as the player knows it) in its second.
  GameObject* box = mission::Child(CompletePanel.get(), 0);
  auto textAt = [box](int i) -> Text* {
    GameObject* go = mission::Child(box, i);
    return go ? go->GetComponent<Text>() : nullptr;
  };
  // Written like every other cash label of the game: 250$.
  if (Text* reward = textAt(0)) reward->text = std::to_string(cash::LevelReward(level)) + "$";
  if (Text* shown = textAt(1)) shown->text = "Level " + std::to_string(level + 1);
}

void GameStat::CompleteFun3() {
  // Two chains can fall due in the same frame (say, two colliders of the
  // horse entering home together); the mission pays once.
  if (paid_ || !Decide(Outcome::Won)) return;
  paid_ = true;
  CrossPromoClientController::Instance()->HideIcons();
  SetActive(CompletePanel, true);
  PanelServices(PlaceholderName::GamePlayFail);
  Log::Info("Level Complete Ho Gia Ha");
  // The unlock and both cash records in one store transaction, all for the
  // level actually played.
  const Progress::Win win = Progress::PayWin(true);
  const int level = win.level;
  ShowWhatWasWon(level);
  Log::Info("Level Cash: " + std::to_string(win.playerCash));
  Time::SetTimeScale(0);
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::LevelComplete, level);
}

void GameStat::FailFun2() {
  // Lost already (the level's time limit ran out, say): one failure panel.
  if (AlreadyLost() || !Decide(Outcome::Lost)) return;
  ControlsAway(true);
  SetActive(FailPanel, true);
  PanelServices(PlaceholderName::GamePlayFail);
  Time::SetTimeScale(0);
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::LevelFailed, mission::StoredLevel());
}

void GameStat::Pause() {
  Time::SetTimeScale(0);
  SetActive(PausePanel, true);
  CrossPromoClientController::Instance()->HideIcons();
  // The pause asks at its own placement, so the publisher's document can keep
  // full-screen ads off the pause and still show one after a result.
  PanelServices(PlaceholderName::PauseBtn);
}

void GameStat::LeaveServices() {
  if (OrtoAdsManager::IsPresent()) {
    OrtoAdsManager::Instance()->showBanner();
    OrtoAdsManager::Instance()->hideNativeRect();
  }
  if (CrossPromoBanner::IsPresent()) CrossPromoBanner::Instance()->HideCrossPromoBanner();
}

void GameStat::Resume() {
  Time::SetTimeScale(1);
  SetActive(PausePanel, false);
  LeaveServices();
}

void GameStat::Next() {
  Dummy = 1;
  SceneManager::LoadScene(SceneNames::MainMenu);
  LeaveServices();
  SetActive(loading, true);
  CrossPromoClientController::Instance()->ShowIcons(ScreeName::Loading);
}

void GameStat::Home() {
  SceneManager::LoadScene(SceneNames::MainMenu);
  SetActive(loading, true);
  if (OrtoAdsManager::IsPresent()) {
    OrtoAdsManager::Instance()->hideNativeRect();
    OrtoAdsManager::Instance()->showBanner();
  }
  if (CrossPromoBanner::IsPresent()) CrossPromoBanner::Instance()->HideCrossPromoBanner();
  CrossPromoClientController::Instance()->ShowIcons(ScreeName::Loading);
}

void GameStat::Restart() {
  // By build index; a scene outside the build order (a test fixture, say)
  // has none, and is reloaded by its name instead.
  int index = SceneManager::ActiveSceneBuildIndex();
  if (index >= 0) SceneManager::LoadScene(index);
  else SceneManager::LoadScene(SceneManager::ActiveSceneName());
  SetActive(loading, true);
  LeaveServices();
  CrossPromoClientController::Instance()->ShowIcons(ScreeName::Loading);
}

HB_REGISTER(GameStat) {
  t.Field("CompletePanel", &GameStat::CompletePanel)
      .Field("FailPanel", &GameStat::FailPanel)
      .Field("PausePanel", &GameStat::PausePanel)
      .Field("loading", &GameStat::loading)
      .Field("AttackButton", &GameStat::AttackButton)
      .Field("RunButton", &GameStat::RunButton)
      .Field("JoyStickButton", &GameStat::JoyStickButton)
      .Field("Trackpad", &GameStat::Trackpad)
      .Field("MiniMap", &GameStat::MiniMap)
      .Field("TpCamera", &GameStat::TpCamera)
      .Field("NamePlate", &GameStat::NamePlate);
  t.Method("CompleteFun1", &GameStat::CompleteFun1)
      .Method("CompleteFun1_2", &GameStat::CompleteFun1_2)
      .Method("FailFun1", &GameStat::FailFun1)
      .Method("CompleteFun2", &GameStat::CompleteFun2)
      .Method("CompleteFun2_2", &GameStat::CompleteFun2_2)
      .Method("CompleteFun3", &GameStat::CompleteFun3)
      .Method("FailFun2", &GameStat::FailFun2)
      .Method("Pause", &GameStat::Pause)
      .Method("Resume", &GameStat::Resume)
      .Method("Next", &GameStat::Next)
      .Method("Home", &GameStat::Home)
      .Method("Restart", &GameStat::Restart);
}

}  // namespace hb
