#include "economy/cashPlusButton.h"

#include <algorithm>

#include "economy/CashAccount.h"
#include "economy/RewardedView.h"
#include "economy/cashBundlesManager.h"
#include "engine/core/Coroutine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "foundation/PlayerPrefz.h"
#include "services/CrossPromoClientController.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

namespace {
std::string Shown(int v) { return std::to_string(v) + "$"; }
}  // namespace

void cashPlusButton::Awake() {
  // A display kept off the list is not reached by refreshSt, so it changes only when its own
  // refreshCash is called.
  if (!dontAddInRefreshList) addInList(this);
  refreshSt(false);
}

void cashPlusButton::OnApplicationQuit() {
  if (instances.empty()) return;
  instances.clear();
  Log::Info("quit");
}

void cashPlusButton::addInList(cashPlusButton* obj) {
  // Displays do not remove themselves when they go, so dead references are dropped each time
  // another one registers.
  std::erase_if(instances, [](const Ref<cashPlusButton>& r) { return !r; });
  if (!obj) return;
  // Registering twice would start two count-ups on the same label at each refresh.
  if (std::find(instances.begin(), instances.end(), obj) != instances.end()) return;
  instances.emplace_back(obj);
  Log::Info("added!");
}

void cashPlusButton::refreshSt(bool val) {
  // A refresh can register a display (a count-up never does, but stay safe): iterate a copy.
  std::vector<Ref<cashPlusButton>> live = instances;
  for (const Ref<cashPlusButton>& r : live)
    if (cashPlusButton* b = r.get(); b && b->cashText) b->refreshCash(val);
}

void cashPlusButton::refreshCash(bool val) {
  Text* label = cashText.get();
  if (!label) return;
  if (!val) {
    label->text = Shown(PlayerPrefz::GetTotalCash());
    return;
  }
  int start = 0;
  // Parse strips the dollar sign that Shown appended, so "1250$" starts the count at 1250.
  if (!CashAccount::Parse(label->text, start)) start = 0;  // a placeholder text counts from 0
  int end = CashAccount::Read(CashAccount::kPlayerCash);
  // A sequence needs an active object; an inactive display shows the balance when it wakes.
  if (!gameObject()->activeInHierarchy()) {
    label->text = Shown(end);
    return;
  }
  StartCoroutine(CountUp(start, end));
}

Task cashPlusButton::CountUp(int start, int end) {
  co_await Seconds{2.7};
  for (int k = 0; k < 20; ++k) {
    double v = start + (static_cast<double>(end) - start) * k / 20.0;
    if (Text* label = cashText.get()) label->text = Shown(static_cast<int>(v));
    co_await Seconds{0.025};
  }
  // The balance as it is now: cash that arrived during the count (a daily
  // prize, say) is not taken back off the label.
  if (Text* label = cashText.get()) label->text = Shown(CashAccount::Read(CashAccount::kPlayerCash));
  co_await Seconds{1};
}

void cashPlusButton::zCashBundles() {
  cashBundlesManager::showCashBundle();
  CrossPromoClientController::Instance()->HideIcons();
}

void cashPlusButton::zWatchVideo() {
  // A Ref rather than a plain pointer, since the scene may change while the ad plays.
  Ref<cashPlusButton> self(this);
  OrtoAdsManager::Instance()->ShowRewardedVideo(PlaceholderName::RewardedLocation2, PayOncePerView([self] {
                                                  if (cashPlusButton* b = self.get()) b->Rewarded();
                                                  else cashBundlesManager::addCash(100);  // the display went; the view still pays
                                                }));
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::WatchVideoEarnCoins);
}

void cashPlusButton::Rewarded() {
  // Paying comes first, so a missing store panel or popup cannot cost the player the cash.
  cashBundlesManager::addCash(100);
  if (message_to_show.empty()) message_to_show = "100 cash!";
  cashBundlesManager::popub_message(message_to_show);
  if (GameObject* popup = popup_confirmation.get()) popup->SetActive(true);
  // The popup is closed by method name, so this string has to follow any renaming of panelOff.
  Invoke("panelOff", 2.5f);
}

void cashPlusButton::panelOff() {
  if (GameObject* popup = popup_confirmation.get()) popup->SetActive(false);
}

HB_REGISTER(cashPlusButton) {
  t.Field("dontAddInRefreshList", &cashPlusButton::dontAddInRefreshList)
      .Field("cashText", &cashPlusButton::cashText)
      .Field("message_to_show", &cashPlusButton::message_to_show)
      .Field("popup_confirmation", &cashPlusButton::popup_confirmation);
  t.Method("refreshCash", &cashPlusButton::refreshCash)
      .Method("refreshSt", &cashPlusButton::refreshAll)
      .Method("zCashBundles", &cashPlusButton::zCashBundles)
      .Method("zWatchVideo", &cashPlusButton::zWatchVideo)
      .Method("panelOff", &cashPlusButton::panelOff);
}

}  // namespace hb
