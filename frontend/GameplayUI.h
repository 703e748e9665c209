// References to the gameplay panels, kept by the main menu's panel registry.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

struct GameplayUI {
  Ref<GameObject> gameplayPanel;
  Ref<GameObject> pausePanel;
  Ref<GameObject> totalCoinsText;
  Ref<GameObject> trackCompletePanel;
  Ref<GameObject> trackCompleteRewardText;
  Ref<GameObject> lvlCmpBestText;
  Ref<GameObject> lvlCmpCurrentText;
  Ref<GameObject> trackFailPanel;
  Ref<GameObject> lvlFailBestText;
  Ref<GameObject> watchVideoPanel;

  static void Reflect(TypeBuilder<GameplayUI>& t);
};

}  // namespace hb
