#include "frontend/VehicleManager.h"

#include <algorithm>
#include <iterator>

#include "economy/CashAccount.h"
#include "economy/CashText.h"
#include "economy/RewardedView.h"
#include "economy/ShopCashCountUp.h"
#include "economy/cashBundlesManager.h"
#include "engine/core/ContentError.h"
#include "engine/core/Coroutine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/CashMath.h"
#include "foundation/Progress.h"
#include "foundation/SceneNames.h"
#include "foundation/SingleInstance.h"
#include "services/CrossPromoClientController.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

namespace {

constexpr const char* kSelectedPlayer = Progress::kSelectedPlayer;
constexpr const char* kOneTime = Progress::kOneTime;
constexpr const char* kAniVideo = Progress::kAniVideo;

struct VideoOffer {
  int views;
  int cash;
};
constexpr VideoOffer kOffers[] = {{2, 500}, {4, 1000}, {6, 5000}};  // offers 1, 2, 3

// An unset or vanished object is passed over in silence; ReportMissing names the unset panels and
// buttons at the start.
void SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

void VehicleManager::Awake() {
  if (OrtoAdsManager::IsPresent()) OrtoAdsManager::Instance()->showBanner();
}

void VehicleManager::Start() {
  Singleton();
  if (instance.get() != this) return;
  CrossPromoClientController::Instance()->HideIcons();
  ReportMissing();
  Initialize_Players();
  ShowOffers();
  if (Progress::Read(kOneTime) == 1)
    if (Button* b = freeCashBTN.get()) b->SetInteractable(false);
  // Cash paid through the store overlay shows here too; a count-up under way
  // brings the text to the total itself.
  Ref<VehicleManager> self(this);
  cashBundlesManager::setRefreshDelegate([self] {
    if (VehicleManager* shop = self.get(); shop && shop->countUps_ == 0) shop->ShowCash(CashAccount::Read());
  });
}

// The store belongs to no scene of the shop, so its close cannot call back:
// the horse comes back into view once the store has gone.
void VehicleManager::Update() {
  if (!waitingForStore_) return;
  GameObject* store = storeOpen_.get();
  if (store && store->activeInHierarchy()) return;
  waitingForStore_ = false;
  Camera(true);
}

void VehicleManager::Singleton() { ClaimInstance(instance, this, SingletonVariant::SceneLocalDuplicatesRemoved); }

// Designer data the shop cannot use is named once, when the shop opens; the
// shop then works around it.
void VehicleManager::ReportMissing() {
  const std::pair<const char*, bool> refs[] = {
      {"playerCamera", !playerCamera},
      {"insufficientCash", !insufficientCash},
      {"rightBTN", !rightBTN},
      {"leftBTN", !leftBTN},
      {"buyBTN", !buyBTN},
      {"nextBTN", !nextBTN},
      {"loading", !loading},
      {"awardedDialogue", !awardedDialogue},
      {"watch_Confirmation_Simple", !watch_Confirmation_Simple},
      {"inSufficient_Cash_Dialogue", !inSufficient_Cash_Dialogue},
      {"playerCash", !playerCash},
      {"playerPrice", !playerPrice},
      {"rewardedCash", !rewardedCash},
      {"freeCashBTN", !freeCashBTN},
  };
  for (const auto& [name, missing] : refs)
    if (missing) Log::Error(std::string("VehicleManager: ") + name + " is not set");
  if (players.empty()) HB_CONTENT_ERROR("players is empty; there is no horse to show");
  for (int i = 0; i < Count(); ++i)
    if (!players[static_cast<size_t>(i)])
      HB_CONTENT_ERROR("players[" + std::to_string(i) + "] is not set");
  if (playersPrice.size() < players.size())
    HB_CONTENT_ERROR("playersPrice holds " + std::to_string(playersPrice.size()) + " prices for " +
               std::to_string(players.size()) + " horses; a horse without a price cannot be bought");
  if (playersSpecification.size() < players.size())
    HB_CONTENT_ERROR("playersSpecification holds " + std::to_string(playersSpecification.size()) +
               " panels for " + std::to_string(players.size()) + " horses");
  int selected = Progress::Read(kSelectedPlayer);
  if (selected < 0 || selected >= Count())
    HB_CONTENT_ERROR("the stored SelectedPlayer " + std::to_string(selected) + " is not one of the " +
               std::to_string(Count()) + " horses; Next stores the horse on display");
}

void VehicleManager::Click() {
  if (AudioSource* s = button_Click.get()) s->Play();
}

// Whoever turns the horse view off for a dialogue needs a matching path back on; Update and the
// two closing methods do that.
void VehicleManager::Camera(bool on) { SetActive(playerCamera, on); }

void VehicleManager::ShowPlayer(int index, bool on) {
  // Negative values have to go before the cast, which would turn -1 into a huge index.
  if (index < 0) return;
  auto i = static_cast<size_t>(index);
  if (i < players.size()) SetActive(players[i], on);
  if (i < playersSpecification.size()) SetActive(playersSpecification[i], on);
}

void VehicleManager::ShowPrice() {
  Text* t = playerPrice.get();
  if (!t) return;
  auto i = static_cast<size_t>(currentPlayerIndex);
  t->text = currentPlayerIndex >= 0 && i < playersPrice.size() ? FormatCash(cashFormat, playersPrice[i]) : "-";
}

void VehicleManager::ShowCash(int total) {
  if (Text* t = playerCash.get()) t->text = FormatCash(cashFormat, total);
}

void VehicleManager::ShowOffers() {
  for (size_t k = 0; k < offerTexts.size() && k < std::size(kOffers); ++k) {
    Text* t = offerTexts[k].get();
    if (!t) continue;
    const VideoOffer& offer = kOffers[k];
    int done = std::clamp(Progress::Read(Progress::Key(kAniVideo, static_cast<int>(k) + 1)), 0, offer.views);
    t->text = std::to_string(done) + "/" + std::to_string(offer.views) + " VIDEOS: " + FormatCash(cashFormat, offer.cash);
  }
}

std::string VehicleManager::RewardText(int amount, const char* plain) const {
  return rewardFormat.empty() ? std::to_string(amount) + plain : FormatCash(rewardFormat, amount);
}

int VehicleManager::UnlockValue() const {
  return Progress::HorseValue(currentPlayerIndex);
}

void VehicleManager::Initialize_Players() {
  for (const auto& p : players) SetActive(p, false);
  for (const auto& p : playersSpecification) SetActive(p, false);
  ShowPlayer(0, true);
  Progress::GiveHorse(currentPlayerIndex);
  if (openOnSelected) {
    // Back in the shop on the horse the player rides, with the paging to match.
    int ridden = Progress::Read(kSelectedPlayer);
    if (ridden > 0 && ridden < Count() && Progress::HorseValue(ridden) == 1) {
      ShowPlayer(0, false);
      currentPlayerIndex = ridden;
      ShowPlayer(ridden, true);
    }
    SetActive(leftBTN, currentPlayerIndex > 0);
    SetActive(rightBTN, currentPlayerIndex < Count() - 1);
  }
  ShowPrice();
  ShowCash(CashAccount::Read());
  Check_Character_Unlock();
}

void VehicleManager::Check_Character_Unlock() {
  int v = UnlockValue();
  if (v == 0) {
    SetActive(buyBTN, true);
    SetActive(nextBTN, false);
  } else if (v == 1) {
    SetActive(buyBTN, false);
    SetActive(nextBTN, true);
  }
  if (v == 0 || v == 1) {
    SetActive(priceTag, v == 0);
    SetActive(ownedTag, v == 1);
  }
}

// With 4 horses, a click on horse 2 shows horse 3 and hides the right button, since 3 is the last
// index; a further call moves nothing.
void VehicleManager::Right() {
  Click();
  if (currentPlayerIndex < Count() - 1) {
    ShowPlayer(currentPlayerIndex, false);
    ++currentPlayerIndex;
    ShowPrice();
    ShowPlayer(currentPlayerIndex, true);
    SetActive(leftBTN, true);
  }
  if (currentPlayerIndex == Count() - 1) SetActive(rightBTN, false);
  Check_Character_Unlock();
}

void VehicleManager::Left() {
  Click();
  if (currentPlayerIndex > 0) {
    ShowPlayer(currentPlayerIndex, false);
    --currentPlayerIndex;
    ShowPrice();
    ShowPlayer(currentPlayerIndex, true);
    SetActive(rightBTN, true);
    // Above 0 the work ends here. The lines below are for horse 0: the left button goes, and Next
    // shows as that horse was unlocked at the start.
    if (currentPlayerIndex > 0) return Check_Character_Unlock();
  }
  SetActive(leftBTN, false);
  SetActive(buyBTN, false);
  SetActive(nextBTN, true);
  Check_Character_Unlock();
}

void VehicleManager::Buy_Character() {
  Click();
  if (UnlockValue() != 0) return;
  auto i = static_cast<size_t>(currentPlayerIndex);
  if (currentPlayerIndex < 0 || i >= playersPrice.size()) {
    HB_CONTENT_ERROR("horse " + std::to_string(currentPlayerIndex) + " has no price; it cannot be bought");
    return;
  }
  const int price = playersPrice[i];
  if (price < 0) {
    HB_CONTENT_ERROR("horse " + std::to_string(currentPlayerIndex) + " has the negative price " +
               std::to_string(price) + "; it cannot be bought");
    return;
  }
  if (CashAccount::Read() < price) {
    // Without a live store the player still gets a way to earn the cash,
    // rather than a shop with its horse gone and nothing open.
    if (cashBundlesManager* store = cashBundlesManager::instance.get()) {
      Open_Cash_Bundle();
      if (!notEnoughFormat.empty()) cashBundlesManager::popub_message(FormatCash(notEnoughFormat, FormatCash(cashFormat, price)));
      storeOpen_ = store->canvasGameobject;
      waitingForStore_ = true;
    } else {
      SetActive(inSufficient_Cash_Dialogue, true);
    }
    Camera(false);
    return;
  }
  if (!Progress::BuyHorse(currentPlayerIndex, price)) return;
  ShowCash(CashAccount::Read());
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::PlayerPurchased, currentPlayerIndex + 1);
  Check_Character_Unlock();
}

void VehicleManager::Next_Level() {
  Click();
  int v = UnlockValue();
  if (v == 1) {
    Progress::Write(kSelectedPlayer, currentPlayerIndex);
    SetActive(loading, true);
    CrossPromoClientController::Instance()->HideIcons();
    OrtoAdsManager::Instance()->ShowInterstitial(PlaceholderName::ItemSelectNext);
    OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::PlayerSelect, currentPlayerIndex + 1);
    Camera(false);
    SceneManager::LoadScene(SceneNames::GamePlay);
  } else if (v == 0) {
    SetActive(insufficientCash, true);
    Camera(false);
  }
}

void VehicleManager::BackButton() {
  Click();
  SetActive(loading, true);
  if (GameObject* menu = gameObject()->world().FindWithTag("Menu")) gameObject()->world().Destroy(menu);
  SceneManager::LoadScene(SceneNames::MainMenu);
}

void VehicleManager::Enable_GameObject(GameObject* gb) {
  Click();
  if (gb) gb->SetActive(true);
  else HB_CONTENT_ERROR("Enable_GameObject was given no object");
  Camera(false);
}

void VehicleManager::Disable_GameObject(GameObject* gb) {
  if (gb) gb->SetActive(false);
  else HB_CONTENT_ERROR("Disable_GameObject was given no object");
  Camera(true);
}

// Also started by its name through Invoke, so the strings there and in the registration must
// change along with this one, spelling included.
void VehicleManager::Disbale_Awarded_Dialogue() {
  SetActive(awardedDialogue, false);
  Camera(true);
}

void VehicleManager::Open_Cash_Bundle() { cashBundlesManager::showCashBundle(); }

void VehicleManager::FreeCash() {
  if (Progress::Read(kOneTime) == 0) {
    // The gift and its flag together: a crash pays it once or not at all.
    Progress::Transaction together;
    int total = CashAccount::Add(kFreeCash);
    if (Text* t = rewardedCash.get()) t->text = RewardText(kFreeCash, " Cash");
    ShowCash(total);
    SetActive(awardedDialogue, true);
    Invoke("Disbale_Awarded_Dialogue", 3);
    Progress::Write(kOneTime, 1);
  }
  if (Progress::Read(kOneTime) == 1)
    if (Button* b = freeCashBTN.get()) b->SetInteractable(false);
}

void VehicleManager::Show_One_Rewarded_Video() {
  Click();
  // The video may end after the shop is gone, so the callback holds a Ref instead of this, and
  // pays on both branches.
  Ref<VehicleManager> self(this);
  OrtoAdsManager::Instance()->ShowRewardedVideo(PlaceholderName::ItemSelectionRewarded, PayOncePerView([self] {
                                                  if (VehicleManager* s = self.get()) s->OneVideoWatched();
                                                  else CashAccount::Add(kOneVideoCash);  // left the shop meanwhile
                                                }));
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::WatchVideoEarnCoins);
}

void VehicleManager::OneVideoWatched() {
  CashAccount::Add(kOneVideoCash);
  SetActive(awardedDialogue, true);
  if (Text* t = rewardedCash.get()) t->text = RewardText(kOneVideoCash, "");
  SetActive(watch_Confirmation_Simple, false);
  Update_Cash(kOneVideoCash);
  SetActive(inSufficient_Cash_Dialogue, false);
  Invoke("Disbale_Awarded_Dialogue", 2.5f);
}

// Has to be set before Show_More_Rewarded_Video, and picks which of offers 1 to 3 the view counts
// for.
void VehicleManager::Set_Rewarded_Video_Num(int num) { rewarded_Video_Num = num; }

void VehicleManager::Show_More_Rewarded_Video() {
  Ref<VehicleManager> self(this);
  // Copied because rewarded_Video_Num cannot be read once the shop is gone; while the shop lives,
  // MoreVideosWatched reads the member itself.
  const int offer = rewarded_Video_Num;
  OrtoAdsManager::Instance()->ShowRewardedVideo(PlaceholderName::ItemSelectionRewarded, PayOncePerView([self, offer] {
                                                  if (VehicleManager* s = self.get()) s->MoreVideosWatched();
                                                  else CountOfferView(offer);  // left the shop meanwhile
                                                }));
}

int VehicleManager::CountOfferView(int n) {
  const std::string key = Progress::Key(kAniVideo, n);
  // The view counted and its payout are one change to the store.
  Progress::Transaction together;
  const int views = Progress::Add(key, 1);
  if (n < 1 || n > 3) return 0;
  const VideoOffer& offer = kOffers[n - 1];
  // At or past the goal: a counter left above it (by hand, say) pays now
  // instead of never again.
  if (views < offer.views) return 0;
  CashAccount::Add(offer.cash);
  Progress::Write(key, 0);
  return offer.cash;
}

void VehicleManager::MoreVideosWatched() {
  const int paid = CountOfferView(rewarded_Video_Num);  // the offer pressed last
  ShowOffers();
  if (paid == 0) return;
  if (Text* t = rewardedCash.get()) t->text = RewardText(paid, " Cash");
  SetActive(awardedDialogue, true);
  Invoke("Disbale_Awarded_Dialogue", 3);
  ShowCash(CashAccount::Read());
}

// countUps_ goes up here and down at the end of the coroutine, so the refresh delegate leaves the
// label alone while even one count-up runs. Time runs at normal scale because a scale of 0 would
// stall the waits.
void VehicleManager::Update_Cash(int addCash) {
  Time::SetTimeScale(1);
  cash = CashAccount::Read();
  temp_Cash = addCash;
  ++countUps_;
  StartCoroutine(Cash_Animation());
}

Task VehicleManager::Cash_Animation() {
  Time::SetTimeScale(1);
  co_await Seconds{2.7};
  Time::SetTimeScale(1);
  // The total as it is now: a reward that asks for the count-up before its
  // cash is in still ends on the new total. The count rises by the amount
  // to the total, so a balance below the amount (or below zero) ends on
  // itself and not on a number the player does not have.
  cash = CashAccount::Read();
  add_Cash = cash::Subtract(cash, temp_Cash);
  Log::Info("Add Cash: " + std::to_string(add_Cash));
  const int end = cash;
  // Steps of 5 up to the end, the last one cut short, so an amount that is
  // no multiple of 5 still ends on the total.
  while (add_Cash < end) {
    Time::SetTimeScale(1);
    co_await Seconds{0.00025};
    if (AudioSource* coin = coin_Adding_Sound.get()) coin->Play();
    add_Cash = std::min(cash::Add(add_Cash, 5), end);
    Time::SetTimeScale(1);
    ShowCash(add_Cash);
  }
  ShowCash(end);
  if (AudioSource* coin = coin_Adding_Sound.get()) coin->Stop();
  if (AudioListener::pause()) AudioListener::SetPause(false);
  --countUps_;
}

HB_REGISTER(VehicleManager) {
  ShopCashCountUp::Install(+[](int addCash) {
    VehicleManager* shop = VehicleManager::instance.get();
    if (!shop) return false;
    shop->Update_Cash(addCash);
    return true;
  });
  t.Field("playerCamera", &VehicleManager::playerCamera)
      .Field("players", &VehicleManager::players)
      .Field("playersSpecification", &VehicleManager::playersSpecification)
      .Field("playersPrice", &VehicleManager::playersPrice)
      .Field("insufficientCash", &VehicleManager::insufficientCash)
      .Field("rightBTN", &VehicleManager::rightBTN)
      .Field("leftBTN", &VehicleManager::leftBTN)
      .Field("buyBTN", &VehicleManager::buyBTN)
      .Field("nextBTN", &VehicleManager::nextBTN)
      .Field("loading", &VehicleManager::loading)
      .Field("awardedDialogue", &VehicleManager::awardedDialogue)
      .Field("watch_Confirmation_Simple", &VehicleManager::watch_Confirmation_Simple)
      .Field("inSufficient_Cash_Dialogue", &VehicleManager::inSufficient_Cash_Dialogue)
      .Field("playerCash", &VehicleManager::playerCash)
      .Field("playerPrice", &VehicleManager::playerPrice)
      .Field("rewardedCash", &VehicleManager::rewardedCash)
      .Field("freeCashBTN", &VehicleManager::freeCashBTN)
      .Field("currentPlayerIndex", &VehicleManager::currentPlayerIndex)
      .Field("button_Click", &VehicleManager::button_Click)
      .Field("coin_Adding_Sound", &VehicleManager::coin_Adding_Sound)
      .Field("rewarded_Video_Num", &VehicleManager::rewarded_Video_Num)
      .Field("cash", &VehicleManager::cash)
      .Field("temp_Cash", &VehicleManager::temp_Cash)
      .Field("add_Cash", &VehicleManager::add_Cash)
      .Field("cashFormat", &VehicleManager::cashFormat)
      .Field("rewardFormat", &VehicleManager::rewardFormat)
      .Field("openOnSelected", &VehicleManager::openOnSelected)
      .Field("priceTag", &VehicleManager::priceTag)
      .Field("ownedTag", &VehicleManager::ownedTag)
      .Field("offerTexts", &VehicleManager::offerTexts)
      .Field("notEnoughFormat", &VehicleManager::notEnoughFormat);
  t.Method("Right", &VehicleManager::Right)
      .Method("Left", &VehicleManager::Left)
      .Method("Buy_Character", &VehicleManager::Buy_Character)
      .Method("Next_Level", &VehicleManager::Next_Level)
      .Method("BackButton", &VehicleManager::BackButton)
      .Method("Open_Cash_Bundle", &VehicleManager::Open_Cash_Bundle)
      .Method("FreeCash", &VehicleManager::FreeCash)
      .Method("Show_One_Rewarded_Video", &VehicleManager::Show_One_Rewarded_Video)
      .Method("Set_Rewarded_Video_Num", &VehicleManager::Set_Rewarded_Video_Num)
      .Method("Show_More_Rewarded_Video", &VehicleManager::Show_More_Rewarded_Video)
      .Method("Enable_GameObject", &VehicleManager::Enable_GameObject)
      .Method("Disable_GameObject", &VehicleManager::Disable_GameObject)
      .Method("Disbale_Awarded_Dialogue", &VehicleManager::Disbale_Awarded_Dialogue)
      .Method("Update_Cash", &VehicleManager::Update_Cash)
      .Method("Singleton", &VehicleManager::Singleton)
      .Method("Initialize_Players", &VehicleManager::Initialize_Players)
      .Method("Check_Character_Unlock", &VehicleManager::Check_Character_Unlock);
}

}  // namespace hb
