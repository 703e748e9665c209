// The panel registry of the main menu: which panel is which, the cash
// label, the loading screen and the exit confirmation of the back key. The
// daily-reward popup credits its prize through UpdateCash.
#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "frontend/GameplayUI.h"

namespace hb {

class Text;
class MainMenuController;
class GameModesController;
class VehicalSelectionController;
class TrackSelectionController;
class LevelSelection;

class SharedContent : public Component {
  HB_COMPONENT(SharedContent)
 public:
  static inline Ref<SharedContent> instance;  // the live registry; the last one to start

  Ref<GameObject> dailyRewardCanvas;  // its first child is the popup window
  Ref<MainMenuController> mainMenu;
  Ref<GameModesController> gameModes;
  Ref<VehicalSelectionController> vehicalSelection;
  Ref<TrackSelectionController> trackSelection;
  Ref<LevelSelection> levelselection;
  GameplayUI gameplayUI;  // not used by the menu
  Ref<Text> coins;
  std::string cashFormat = "{##}";  // how `coins` writes the cash (see economy/CashText.h)
  Ref<GameObject> loadingScreen;
  Ref<GameObject> exit;
  int cash = 0;  // last total written by UpdateCash

  // Credits the daily prize stored under MyReward. The daily-reward popup
  // calls it exactly once per claim, after storing the prize; every call
  // credits the prize again, so nothing else may call it.
  void UpdateCash();
  void EnableDailyReward();
  void ShowIcons();

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace hb
