/*
 * Opens and answers two confirmation panels, one for the developer's other games and one for
 * rating this game. Each opener hides the cross-promotion icons and each No brings them back,
 * while each Yes closes its panel and opens a page through links. The analytics event of a Yes is
 * logged after the page has been requested.
 */
#include "frontend/RUMGController.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/PlayerPrefz.h"
#include "frontend/Links.h"
#include "frontend/MenuSupport.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

// Gives the field a working address from the start; moreApps reads it at each press, so a value
// set later takes its place.
RUMGController::RUMGController() : androidMoregames(links::DeveloperPage()) {}

void RUMGController::openMoreGamesPannel() {
  menu::Click();
  menu::IconsOff();
  menu::Show(moreGamesPannel, true, "RUMGController", "moreGamesPannel");
}

void RUMGController::moreGamesYes() {
  menu::Click();
  menu::Show(moreGamesPannel, false, "RUMGController", "moreGamesPannel");
  // The panel is already closed here, so an empty address leaves no panel open; moreApps logs it
  // and the event below is still sent.
  moreApps();
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::MoreGamesBtn);
}

void RUMGController::moreGamesNo() {
  menu::Click();
  menu::IconsOn();
  menu::Show(moreGamesPannel, false, "RUMGController", "moreGamesPannel");
}

void RUMGController::moreApps() {
  if (androidMoregames.empty()) return menu::ReportMissing("RUMGController", "androidMoregames");
  // The address comes from an editable text field, so it is encoded before it is opened.
  links::Open(links::EncodeAddress(androidMoregames), "RUMGController");
}

void RUMGController::openRateUsPannel() {
  menu::IconsOff();
  menu::Show(rateUsPannel, true, "RUMGController", "rateUsPannel");
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::RateUsBtn);
}

void RUMGController::rateUsYes() {
  // Records the answer first, so it does not depend on the store page opening.
  PlayerPrefz::setRateUs();
  menu::Click();
  menu::Show(rateUsPannel, false, "RUMGController", "rateUsPannel");
  rateUs();
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::RateUsYes);
}

// The page is built from the running application's own identifier, so a build with another
// identifier opens its own page and there is no field to keep in step.
void RUMGController::rateUs() { links::Open(links::StorePage(Application::identifier()), "RUMGController"); }

void RUMGController::rateUsNo() {
  menu::Click();
  menu::IconsOn();
  menu::Show(rateUsPannel, false, "RUMGController", "rateUsPannel");
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::RateUsNo);
}

HB_REGISTER(RUMGController) {
  t.Field("rateUsPannel", &RUMGController::rateUsPannel)
      .Field("moreGamesPannel", &RUMGController::moreGamesPannel)
      .Field("androidMoregames", &RUMGController::androidMoregames);
  t.Method("openMoreGamesPannel", &RUMGController::openMoreGamesPannel)
      .Method("moreGamesYes", &RUMGController::moreGamesYes)
      .Method("moreGamesNo", &RUMGController::moreGamesNo)
      .Method("moreApps", &RUMGController::moreApps)
      .Method("openRateUsPannel", &RUMGController::openRateUsPannel)
      .Method("rateUsYes", &RUMGController::rateUsYes)
      .Method("rateUsNo", &RUMGController::rateUsNo)
      .Method("rateUs", &RUMGController::rateUs);
}

}  // namespace hb
