#include "frontend/GameModesController.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "foundation/SessionManager.h"
#include "frontend/MenuSupport.h"
#include "frontend/MenuPanels.h"
#include "frontend/MainMenuController.h"
#include "frontend/VehicalSelectionController.h"

namespace hb {

void GameModesController::Start() {
  // Taken before a selection can swap the sprite; taken afterwards, the highlighted sprite would
  // be kept as the normal one.
  if (Image* img = freeModeImg.get()) freeModeSpriteNormal = img->sprite;
  if (Image* img = chellangeModeImg.get()) chellangeModeSpriteNormal = img->sprite;
}

void GameModesController::selectGameMode(int mode) {
  // The mode number waits in the session until a level is chosen.
  SessionManager::CurrentLevel = mode;
  isModeSelected = true;
  menu::ShowIfSet(chooseModeHint, false);
  Image* freeImg = freeModeImg.get();
  Image* challengeImg = chellangeModeImg.get();
  if (freeImg) freeImg->sprite = freeModeSpriteNormal;
  if (challengeImg) challengeImg->sprite = chellangeModeSpriteNormal;
  if (mode == 1) {
    if (challengeImg) challengeImg->sprite = chellangeModeSpriteSelected;
    else menu::ReportMissing("GameModesController", "chellangeModeImg");
  } else if (mode == 0) {
    if (freeImg) freeImg->sprite = freeModeSpriteSelected;
    else menu::ReportMissing("GameModesController", "freeModeImg");
  } else {
    HB_CONTENT_ERROR("no game mode " + std::to_string(mode) + " (0 free, 1 challenge)");
  }
}

void GameModesController::openVehicalSelections() {
  if (!isModeSelected) return menu::ShowIfSet(chooseModeHint, true);
  SharedContent* shared = sharedContent.get();
  if (!shared) return menu::ReportMissing("GameModesController", "sharedContent");
  if (!menu::Show(shared->vehicalSelection, true, "SharedContent", "vehicalSelection")) return;
  menu::Show(shared->gameModes, false, "SharedContent", "gameModes");
}

void GameModesController::openMainMenu() {
  SharedContent* shared = sharedContent.get();
  if (!shared) return menu::ReportMissing("GameModesController", "sharedContent");
  // Same order as in openVehicalSelections: the mode panel is hidden only once the main menu is
  // up.
  if (!menu::Show(shared->mainMenu, true, "SharedContent", "mainMenu")) return;
  menu::Show(shared->gameModes, false, "SharedContent", "gameModes");
}

HB_REGISTER(GameModesController) {
  t.Field("sharedContent", &GameModesController::sharedContent)
      .Field("freeModeImg", &GameModesController::freeModeImg)
      .Field("chellangeModeImg", &GameModesController::chellangeModeImg)
      .Field("freeModeSpriteSelected", &GameModesController::freeModeSpriteSelected)
      .Field("chellangeModeSpriteSelected", &GameModesController::chellangeModeSpriteSelected)
      .Field("freeModeSpriteNormal", &GameModesController::freeModeSpriteNormal)
      .Field("chellangeModeSpriteNormal", &GameModesController::chellangeModeSpriteNormal)
      .Field("isModeSelected", &GameModesController::isModeSelected)
      .Field("chooseModeHint", &GameModesController::chooseModeHint);
  t.Method("selectGameMode", &GameModesController::selectGameMode)
      .Method("openVehicalSelections", &GameModesController::openVehicalSelections)
      .Method("openMainMenu", &GameModesController::openMainMenu);
}

}  // namespace hb
