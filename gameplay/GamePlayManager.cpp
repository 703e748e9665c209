#include "gameplay/GamePlayManager.h"

#include <cmath>
#include <limits>

#include "engine/core/ContentError.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CashMath.h"
#include "foundation/GTSoundManager.h"
#include "foundation/Progress.h"
#include "foundation/SessionManager.h"
#include "foundation/SingleInstance.h"
#include "gameplay/GameStat.h"
#include "services/OrtoAdsManager.h"

namespace hb {

namespace {

using Sound = GTSoundManager::SoundName;

// Whole seconds toward zero; out-of-range designer values cannot wrap.
int WholeSeconds(float seconds) {
  if (std::isnan(seconds)) return 0;
  constexpr float hi = static_cast<float>(std::numeric_limits<int>::max() / 2);
  if (seconds >= hi) return static_cast<int>(hi);
  if (seconds <= -hi) return -static_cast<int>(hi);
  return static_cast<int>(seconds);
}

// The mission outcome controller of this scene decides whether a result may
// still be taken: once it has one, the other is ignored. Without one there is
// nothing to agree with.
bool OutcomeAllows(GameStat::Outcome wanted) {
  GameStat* outcome = GameStat::instance.get();
  return !outcome || outcome->Decide(wanted);
}

bool OutcomeUnderWay() {
  GameStat* outcome = GameStat::instance.get();
  return outcome && outcome->underWay();
}

void Interstitial(PlaceholderName placement) {
  if (OrtoAdsManager::IsPresent()) OrtoAdsManager::Instance()->ShowInterstitial(placement);
}

}  // namespace

void GamePlayManager::Awake() { ClaimInstance(Instance, this, SingletonVariant::FirstWins); }

const LevelThings::levels* GamePlayManager::Record() const {
  const LevelThings* table = mLevelthings.get();
  return table ? table->CurrentRecord() : nullptr;
}

void GamePlayManager::Start() {
  // A level starts with the world moving, whatever panel froze the last one.
  Time::SetTimeScale(1);
  GTSoundManager::PlayIfLive(Sound::GPMusic);
  SessionManager::GameStart = true;
  if (!mLevelthings) HB_CONTENT_ERROR("no level table");
  const LevelThings::levels info = mLevelthings ? mLevelthings->getInfo() : LevelThings::levels{};
  UIManager* ui = mUImanager.get();
  if (ui) {
    if (GameObject* display = ui->TimeDisplay()) display->SetActive(info.useTime);
    if (info.useObjective) ui->ShowObjective(info.Objective);
  }
  if (info.useTime) Timee = info.time;
}

void GamePlayManager::FixedUpdate() {
  if (!SessionManager::GameComplete) {
    const LevelThings::levels* r = Record();
    if (!r || !r->useTime || !SessionManager::GameStart) return;
    // A mission being won or lost, or already decided, is not timed any more.
    if (OutcomeUnderWay()) return;
    Timee -= Time::fixedDeltaTime();
    SessionManager::timeI = WholeSeconds(Timee);
    if (UIManager* ui = mUImanager.get()) ui->TimeUI(SessionManager::timeI);
    if (Timee < 0.1f) {
      Timee = 0;
      SessionManager::timeI = 0;
      SessionManager::GameStart = false;
      if (OutcomeAllows(GameStat::Outcome::Lost)) OnLevelFailed();
    }
  } else if (SessionManager::GameStart) {
    SessionManager::GameStart = false;
    if (!OutcomeAllows(GameStat::Outcome::Won)) return;
    if (UIManager* ui = mUImanager.get()) ui->OffAllPanels();
    OnLevelComplete();
  }
}

void GamePlayManager::OnLevelComplete() {
  Interstitial(PlaceholderName::GamePlayComplete);
  if (UIManager* ui = mUImanager.get()) ui->OffAllPanels();
  Log::Info("Level COmpleted");

  // The unlock and the pay are written at once; the panel waits for the
  // end cutscene, if the level has one.
  const LevelThings::levels* r = Record();
  if (r && r->HaveCutscene && r->PlayOnLast) {
    if (GameObject* cutscene = r->Cutscene.get()) cutscene->SetActive(true);
    waitSec = r->CutsceneTime;
  }
  const int reward = Progress::PayWin(false).reward;
  StartCoroutine(CompletionSequence(waitSec, reward));
}

Task GamePlayManager::CompletionSequence(float wait, int reward) {
  co_await Seconds{wait};
  GTSoundManager::PlayIfLive(Sound::GameCmpltSFX);
  if (UIManager* ui = mUImanager.get()) {
    UIManager::SetActive(ui->LevelCompletePanel, true);
    if (Text* text = UIManager::PanelText(ui->LevelCompletePanel.get())) text->text = std::to_string(reward);
  }
  Time::SetTimeScale(0);
}

void GamePlayManager::OnLevelFailed() {
  Interstitial(PlaceholderName::GamePlayFail);
  Log::Info("Level Failed");
  if (UIManager* ui = mUImanager.get()) ui->OffAllPanels();
  StartCoroutine(FailureSequence(waitSec));
}

Task GamePlayManager::FailureSequence(float wait) {
  co_await Seconds{wait};
  GTSoundManager::PlayIfLive(Sound::GameOverSFX);
  if (UIManager* ui = mUImanager.get()) UIManager::SetActive(ui->LevelFailedPanel, true);
  // The world stops behind a result, as it does behind the mission's own
  // panels: no wolf goes on biting a horse whose mission is over.
  Time::SetTimeScale(0);
}

void GamePlayManager::OnGamePause() {
  Interstitial(PlaceholderName::PauseBtn);
  Log::Info("GamePaused");
  SessionManager::GameStart = false;
  if (UIManager* ui = mUImanager.get()) {
    UIManager::SetActive(ui->GamePlayPanel, false);
    UIManager::SetActive(ui->PausePanel, true);
  }
}

void GamePlayManager::OnGameResume() {
  if (UIManager* ui = mUImanager.get()) {
    UIManager::SetActive(ui->PausePanel, false);
    UIManager::SetActive(ui->GamePlayPanel, true);
  }
  Time::SetTimeScale(1);
  SessionManager::GameStart = true;
  Log::Info("GameREsumed");
}

void GamePlayManager::ParkingImageFilling(float amount) {
  if (GameObject* go = ParkingImage.get())
    if (Image* image = go->GetComponent<Image>()) image->SetFillAmount(amount);
}

void GamePlayManager::ParkingImageReset() { ParkingImageFilling(0); }

HB_REGISTER(GamePlayManager) {
  t.Field("mUImanager", &GamePlayManager::mUImanager)
      .Field("mLevelthings", &GamePlayManager::mLevelthings)
      .Field("ParkingImage", &GamePlayManager::ParkingImage)
      .Field("waitSec", &GamePlayManager::waitSec)
      .Field("Timee", &GamePlayManager::Timee);
  t.Method("OnLevelComplete", &GamePlayManager::OnLevelComplete)
      .Method("OnLevelFailed", &GamePlayManager::OnLevelFailed)
      .Method("OnGamePause", &GamePlayManager::OnGamePause)
      .Method("OnGameResume", &GamePlayManager::OnGameResume)
      .Method("ParkingImageFilling", &GamePlayManager::ParkingImageFilling)
      .Method("ParkingImageReset", &GamePlayManager::ParkingImageReset);
}

}  // namespace hb
