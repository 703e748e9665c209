#include "economy/rewardsByVideos.h"

#include <algorithm>

#include "economy/IN_APP_GameCont.h"
#include "economy/RewardedView.h"
#include "economy/ShopCashCountUp.h"
#include "economy/cashBundlesManager.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/CashMath.h"
#include "foundation/Progress.h"
#include "foundation/SceneNames.h"
#include "services/CrossPromoClientController.h"
#include "services/OrtoAdsManager.h"

namespace hb {

// With the default prefix, offer 1 is stored under "ppVids1"; changing ppVids starts a separate
// set of counters.
std::string rewardsByVideos::CounterKey(int i) const { return ppVids + std::to_string(i); }

void rewardsByVideos::Start() { Refresh(); }

void rewardsByVideos::oneTimeOnly() {
  if (Progress::Has(kFirstTime)) return;
  Progress::Transaction together;
  Progress::Write(kFirstTime, 10);
  Progress::Write(CounterKey(1), 3);
}

void rewardsByVideos::Refresh() {
  oneTimeOnly();
  arrayIntVids = {1, Progress::Read(CounterKey(1)), 0};
  Text* claim = texts_.size() > 0 ? texts_[0].get() : nullptr;
  if (Progress::Has(kClaimer)) {
    if (claim) claim->text = "CLAIMED";
    if (GameObject* b = buttons.size() > 0 ? buttons[0].get() : nullptr)
      if (auto* button = b->GetComponent<Button>()) button->SetInteractable(false);
  } else if (claim) {
    claim->text = "CLAIM";
  }
  if (Text* offer = texts_.size() > 1 ? texts_[1].get() : nullptr)
    offer->text = "WATCH " + std::to_string(arrayIntVids[1]) + " VIDEOS";
  // Offer 2 pays when its counter runs out, so an absent one means one video.
  if (Text* offer = texts_.size() > 2 ? texts_[2].get() : nullptr) {
    const int left = std::max(Progress::Read(CounterKey(2)), 1);
    offer->text = "WATCH " + std::to_string(left) + (left == 1 ? " VIDEO" : " VIDEOS");
  }
}

void rewardsByVideos::functionVideo(int i) {
  if (i != 0) return watchVideoTime(i);
  if (!Progress::Has(kClaimer)) resumeFromVideo(0);
}

void rewardsByVideos::watchVideoTime(int i) {
  Ref<rewardsByVideos> self(this);
  // The index is captured by value, so the finished view counts for the offer that was chosen.
  OrtoAdsManager::Instance()->ShowRewardedVideo(PlaceholderName::RewardedLocation1, PayOncePerView([self, i] {
                                                  if (rewardsByVideos* r = self.get()) r->resumeFromVideo(i);
                                                }));
}

void rewardsByVideos::resumeFromVideo(int i) {
  cashBundlesManager* manager = cashBundlesManager::instance.get();
  const std::vector<int>* amounts = manager ? &manager->cashRewards_Videos : nullptr;
  // An offer without an amount cannot pay: leave its counter alone rather
  // than count a view that will never be paid for.
  if (i < 0 || !amounts || static_cast<size_t>(i) >= amounts->size()) {
    HB_CONTENT_ERROR("offer " + std::to_string(i) + " has no cash amount" +
                     (amounts ? " (cashRewards_Videos holds " + std::to_string(amounts->size()) + ")"
                              : " (no cash manager is live)"));
    return Refresh();
  }
  const int amount = (*amounts)[static_cast<size_t>(i)];
  const std::string key = CounterKey(i);
  // The view counted and its payout are one change to the store.
  Progress::Transaction together;
  const int left = cash::Subtract(Progress::Read(key), 1);
  Progress::Write(key, left);
  if (i == 2) {
    if (left > 0) return Refresh();
    Progress::Write(key, 6);
  } else if (i == 1) {
    if (left > 0) return Refresh();
    Progress::Write(key, 3);
  } else if (i == 0) {
    Progress::Write(kClaimer, 10);
  } else {
    return Refresh();
  }
  if (i == 0 || i == 1) ShopCashCountUp::Run(100);
  cashBundlesManager::addCash(amount);
  if (auto* store = GetComponent<IN_APP_GameCont>()) {
    store->giveReward_VIDEOS(i);
    if (i > 1) store->popup_dg(std::to_string(amount) + " CASH !");
  }
  Refresh();
}

void rewardsByVideos::ShowIcons() {
  if (SceneManager::ActiveSceneName() == SceneNames::MainMenu)
    CrossPromoClientController::Instance()->ShowIcons(ScreeName::MainMenu);
}

HB_REGISTER(rewardsByVideos) {
  t.Field("ppVids", &rewardsByVideos::ppVids)
      .Field("arrayIntVids", &rewardsByVideos::arrayIntVids)
      .Field("buttons", &rewardsByVideos::buttons)
      .Field("texts_", &rewardsByVideos::texts_);
  t.Method("functionVideo", &rewardsByVideos::functionVideo)
      .Method("watchVideoTime", &rewardsByVideos::watchVideoTime)
      .Method("resumeFromVideo", &rewardsByVideos::resumeFromVideo)
      .Method("ShowIcons", &rewardsByVideos::ShowIcons)
      .Method("oneTimeOnly", &rewardsByVideos::oneTimeOnly);
}

}  // namespace hb
