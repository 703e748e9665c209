#include "economy/IN_APP_GameCont.h"

#include "economy/RewardedView.h"
#include "economy/cashBundlesManager.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

void IN_APP_GameCont::watchVideo() {
  // The ad may report after this object is gone, so the callback goes through a Ref; either branch
  // pays the same 100.
  Ref<IN_APP_GameCont> self(this);
  OrtoAdsManager::Instance()->ShowRewardedVideo(PlaceholderName::RewardedLocation3, PayOncePerView([self] {
                                                  if (IN_APP_GameCont* s = self.get()) s->giveReward_ofVideo();
                                                  else cashBundlesManager::addCash(100);
                                                }));
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::WatchVideoEarnCoins);
}

void IN_APP_GameCont::giveReward_ofVideo() { cashBundlesManager::addCash(100); }

void IN_APP_GameCont::ShowConfirmation() {
  if (GameObject* b = blackOut.get()) b->SetActive(false);
  if (GameObject* p = panelConfirmation.get()) p->SetActive(true);
  else HB_CONTENT_ERROR("panelConfirmation is not set");
}

// Here v is an offer index, not an amount: 0 and 1 have fixed texts. Any other value opens the
// panel with its old text, which is why rewardsByVideos follows with popup_dg for higher offers.
void IN_APP_GameCont::giveReward_VIDEOS(int v) {
  ShowConfirmation();
  Text* msg = confirmCash.get();
  if (!msg) return;
  if (v == 1) msg->text = "1000 CASH !";
  else if (v == 0) msg->text = "100 CASH !";
}

void IN_APP_GameCont::popup_dg(std::string msg) {
  ShowConfirmation();
  // Without a label the panel still opens, only its text stays unchanged.
  if (Text* t = confirmCash.get()) t->text = std::move(msg);
}

void IN_APP_GameCont::closeConfirmation() {
  if (GameObject* p = panelConfirmation.get()) p->SetActive(false);
  if (GameObject* b = blackOut.get()) b->SetActive(true);
}

HB_REGISTER(IN_APP_GameCont) {
  t.Field("panelConfirmation", &IN_APP_GameCont::panelConfirmation)
      .Field("blackOut", &IN_APP_GameCont::blackOut)
      .Field("confirmCash", &IN_APP_GameCont::confirmCash);
  t.Method("watchVideo", &IN_APP_GameCont::watchVideo)
      .Method("giveReward_ofVideo", &IN_APP_GameCont::giveReward_ofVideo)
      .Method("giveReward_VIDEOS", &IN_APP_GameCont::giveReward_VIDEOS)
      .Method("popup_dg", &IN_APP_GameCont::popup_dg)
      .Method("closeConfirmation", &IN_APP_GameCont::closeConfirmation);
}

}  // namespace hb
