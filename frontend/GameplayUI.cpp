#include "frontend/GameplayUI.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void GameplayUI::Reflect(TypeBuilder<GameplayUI>& t) {
  t.Field("gameplayPanel", &GameplayUI::gameplayPanel)
      .Field("pausePanel", &GameplayUI::pausePanel)
      .Field("totalCoinsText", &GameplayUI::totalCoinsText)
      .Field("trackCompletePanel", &GameplayUI::trackCompletePanel)
      .Field("trackCompleteRewardText", &GameplayUI::trackCompleteRewardText)
      .Field("lvlCmpBestText", &GameplayUI::lvlCmpBestText)
      .Field("lvlCmpCurrentText", &GameplayUI::lvlCmpCurrentText)
      .Field("trackFailPanel", &GameplayUI::trackFailPanel)
      .Field("lvlFailBestText", &GameplayUI::lvlFailBestText)
      .Field("watchVideoPanel", &GameplayUI::watchVideoPanel);
}

}  // namespace hb
