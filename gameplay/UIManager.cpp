/*
 * Shows and hides the panels of the gameplay scene and answers their buttons. Pause and resume are
 * passed to GamePlayManager, while next, restart and main menu raise the loading panel and load a
 * scene. The level to play is carried across a reload in SessionManager::CurrentLevel, so it has
 * to be set before the load. Time scale is touched only by the objective panel's pair of methods.
 */
#include "gameplay/UIManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "foundation/GTSoundManager.h"
#include "foundation/SceneNames.h"
#include "foundation/SessionManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/LevelThings.h"

namespace hb {

namespace {

// Takes null and returns null, so calls can be nested without a test at each step.
GameObject* FirstChild(GameObject* go) {
  if (!go || go->transform()->childCount() == 0) return nullptr;
  return go->transform()->children().front()->gameObject();
}

void Click() { GTSoundManager::PlayIfLive(GTSoundManager::SoundName::BTNClickSFX); }

}  // namespace

// Follows only the front child at both steps, so reordering a panel's children in the scene
// changes which text is found.
Text* UIManager::PanelText(GameObject* panel) {
  GameObject* holder = FirstChild(FirstChild(panel));
  return holder ? holder->GetComponent<Text>() : nullptr;
}

GameObject* UIManager::TimeDisplay() const { return FirstChild(GamePlayPanel.get()); }

void UIManager::SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

void UIManager::Awake() {
  // Clears whatever the scene was saved with. This includes GamePlayPanel, so the panels wanted at
  // start are switched on afterwards.
  OffAllPanels();
  SetActive(GamePlayPanel, true);
  if (FPStest) SetActive(FPSPanel, true);
}

void UIManager::OffAllPanels() {
  SetActive(PausePanel, false);
  SetActive(LevelFailedPanel, false);
  SetActive(LevelCompletePanel, false);
  SetActive(ObjectivePanel, false);
  SetActive(FPSPanel, false);
  SetActive(LoadingPanel, false);
  SetActive(GamePlayPanel, false);
}

void UIManager::ShowObjective(std::string objective) {
  // Only ExitObjectivePanel sets the scale back to 1. Hiding the panel through OffAllPanels would
  // leave the world frozen.
  Time::SetTimeScale(0);
  SetActive(GamePlayPanel, false);
  SetActive(ObjectivePanel, true);
  if (Text* text = PanelText(ObjectivePanel.get())) text->text = std::move(objective);
}

void UIManager::ExitObjectivePanel() {
  Click();
  SetActive(ObjectivePanel, false);
  SetActive(GamePlayPanel, true);
  Time::SetTimeScale(1);
}

void UIManager::BTNclickGamePause() {
  Click();
  if (GamePlayManager* m = GamePlayManager::Instance.get()) m->OnGamePause();
}

void UIManager::BTNclickResumeGame() {
  Click();
  if (GamePlayManager* m = GamePlayManager::Instance.get()) m->OnGameResume();
}

void UIManager::BTNclickNextlevel() {
  Click();
  // At level 4 of 10 the candidate is 5: it is taken if the table has a record for it, otherwise
  // the level stays 4 and the reload replays it. On the last level nothing changes, which is also
  // a replay.
  if (SessionManager::CurrentLevel < SessionManager::TotalLevels) {
    const int next = SessionManager::CurrentLevel + 1;
    // Never step onto a level the table has no record for.
    const LevelThings* table = nullptr;
    // The manager's own table is preferred; the world is searched only when there is no manager or
    // it has no table. If neither yields one, the step is accepted unchecked.
    if (GamePlayManager* m = GamePlayManager::Instance.get()) table = m->mLevelthings.get();
    if (!table) table = gameObject()->world().FindObjectOfType<LevelThings>();
    if (!table || table->HasRecord(next)) SessionManager::CurrentLevel = next;
  }
  // Raised before the load is requested, so that it is already active when the scene changes.
  SetActive(LoadingPanel, true);
  SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

void UIManager::BTNclickRestartLevel() {
  Click();
  SetActive(LoadingPanel, true);
  SceneManager::LoadScene(SceneManager::ActiveSceneName());
}

void UIManager::BTNclickMainMenu() {
  Click();
  SetActive(LoadingPanel, true);
  SceneManager::LoadScene(SceneNames::MainMenu);
}

void UIManager::TimeUI(int ShowTime) {
  // Writes one level below TimeDisplay, on that object's first child; if either is absent the
  // update is dropped.
  if (Text* text = PanelText(GamePlayPanel.get())) text->text = std::to_string(ShowTime);
}

HB_REGISTER(UIManager) {
  t.Field("PausePanel", &UIManager::PausePanel)
      .Field("LevelFailedPanel", &UIManager::LevelFailedPanel)
      .Field("LevelCompletePanel", &UIManager::LevelCompletePanel)
      .Field("ObjectivePanel", &UIManager::ObjectivePanel)
      .Field("LoadingPanel", &UIManager::LoadingPanel)
      .Field("GamePlayPanel", &UIManager::GamePlayPanel)
      .Field("FPStest", &UIManager::FPStest)
      .Field("FPSPanel", &UIManager::FPSPanel);
  // The names here are the ones by which methods can be reached from outside C++; the lookup
  // helpers are left out.
  t.Method("OffAllPanels", &UIManager::OffAllPanels)
      .Method("ShowObjective", &UIManager::ShowObjective)
      .Method("ExitObjectivePanel", &UIManager::ExitObjectivePanel)
      .Method("BTNclickGamePause", &UIManager::BTNclickGamePause)
      .Method("BTNclickResumeGame", &UIManager::BTNclickResumeGame)
      .Method("BTNclickNextlevel", &UIManager::BTNclickNextlevel)
      .Method("BTNclickRestartLevel", &UIManager::BTNclickRestartLevel)
      .Method("BTNclickMainMenu", &UIManager::BTNclickMainMenu)
      .Method("TimeUI", &UIManager::TimeUI);
}

}  // namespace hb
