#include "frontend/MenuPanels.h"

#include <string>

#include "economy/CashText.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "foundation/Progress.h"
#include "foundation/SingleInstance.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuController.h"
#include "frontend/MenuSupport.h"
#include "services/OrtoAdsManager.h"

namespace hb {

void SharedContent::Awake() {
  if (OrtoAdsManager::IsPresent()) OrtoAdsManager::Instance()->showBanner();
}

void SharedContent::Start() {
  ClaimInstance(instance, this, SingletonVariant::LastWins);
  menu::Show(mainMenu, true, "SharedContent", "mainMenu");
  if (Text* t = coins.get()) t->text = FormatCash(cashFormat, Progress::PlayerCash());
}

void SharedContent::Update() {
  // Acts only on the frame the key goes down. Every press shows the panel, so a second press does
  // not close it again.
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  menu::Show(exit, true, "SharedContent", "exit");
  menu::IconsOff();
}

void SharedContent::UpdateCash() {
  if (LevelSelection* ls = levelselection.get()) ls->SetEnabled(true);
  cash = Progress::CreditDailyPrize();
  if (Text* t = coins.get()) t->text = FormatCash(cashFormat, cash);
}

void SharedContent::EnableDailyReward() {
  GameObject* canvas = dailyRewardCanvas.get();
  if (!canvas) return menu::ReportMissing("SharedContent", "dailyRewardCanvas");
  canvas->SetActive(true);
  if (canvas->transform()->childCount() > 0) canvas->transform()->GetChild(0)->gameObject()->SetActive(true);
  else HB_CONTENT_ERROR("dailyRewardCanvas has no popup window (its first child)");
  menu::IconsOff();
}

void SharedContent::ShowIcons() { menu::IconsOn(); }

HB_REGISTER(SharedContent) {
  t.Field("dailyRewardCanvas", &SharedContent::dailyRewardCanvas)
      .Field("mainMenu", &SharedContent::mainMenu)
      .Field("gameModes", &SharedContent::gameModes)
      .Field("vehicalSelection", &SharedContent::vehicalSelection)
      .Field("trackSelection", &SharedContent::trackSelection)
      .Field("levelselection", &SharedContent::levelselection)
      .Field("gameplayUI", &SharedContent::gameplayUI)
      .Field("coins", &SharedContent::coins)
      .Field("cashFormat", &SharedContent::cashFormat)
      .Field("loadingScreen", &SharedContent::loadingScreen)
      .Field("exit", &SharedContent::exit)
      .Field("cash", &SharedContent::cash);
  t.Method("UpdateCash", &SharedContent::UpdateCash)
      .Method("EnableDailyReward", &SharedContent::EnableDailyReward)
      .Method("ShowIcons", &SharedContent::ShowIcons);
  // Its first frame shows the main menu; the menu's own first frame may then
  // move on to the level selection.
  t.ExecutionOrder(-10);
}

}  // namespace hb
