// The panels of the gameplay scene and the buttons on them.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class Text;

class UIManager : public Component {
  HB_COMPONENT(UIManager)
 public:
  Ref<GameObject> PausePanel;
  Ref<GameObject> LevelFailedPanel;
  Ref<GameObject> LevelCompletePanel;  // reward text: first child of its first child
  Ref<GameObject> ObjectivePanel;      // objective text: first child of its first child
  Ref<GameObject> LoadingPanel;
  Ref<GameObject> GamePlayPanel;       // first child: the time display; its first child: the seconds
  bool FPStest = false;
  Ref<GameObject> FPSPanel;

  void OffAllPanels();
  // Freezes the world until ExitObjectivePanel.
  void ShowObjective(std::string objective);
  void ExitObjectivePanel();
  void BTNclickGamePause();
  void BTNclickResumeGame();
  // Moves on to the next level that the level table holds, else replays.
  void BTNclickNextlevel();
  void BTNclickRestartLevel();
  void BTNclickMainMenu();
  void TimeUI(int ShowTime);

  // The time display: first child of the in-play panel, or null.
  GameObject* TimeDisplay() const;
  // The text on the first child of the first child of `panel`, or null.
  static Text* PanelText(GameObject* panel);
  static void SetActive(const Ref<GameObject>& go, bool on);

  void Awake() override;
};

}  // namespace hb
