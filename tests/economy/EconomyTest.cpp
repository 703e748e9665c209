#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "economy/CashAccount.h"
#include "economy/CashText.h"
#include "economy/RewardedView.h"
#include "economy/IN_APP_GameCont.h"
#include "economy/cashBundlesManager.h"
#include "economy/rewardsByVideos.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "frontend/VehicleManager.h"
#include "services/OrtoAdsManager.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(HB_TEST_DIR) + "/scenarios/scenes/" + name);
  // A file that cannot be opened gives an empty string, so a wrong name shows up in the caller and
  // not here.
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Shop {
  TestEngine t;
  explicit Shop(int cash, int totalCash = 0) {
    // Clearing first keeps keys from an earlier test out, and seeding before Load means the scene
    // starts with these balances already in place.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("PlayerCash", cash);
    PlayerPrefs::SetInt("CTOTALCASH", totalCash);
    std::string err;
    EXPECT_TRUE(t.Load(ReadFixture("economy_shop.json"), &err)) << err;
    t.Frame();
  }
  std::string text(const char* path) { return t.Get<Text>(path)->text; }
  VehicleManager* shop() { return t.Get<VehicleManager>("/Shop"); }
  OrtoAdsManager* ads() { return t.Get<OrtoAdsManager>("/OrtoServices"); }
  // Every distinct text a label shows over `frames` frames, in order.
  std::vector<std::string> Shown(const char* path, int frames) {
    // The text before the first frame is the first entry, so expected lists begin with the old
    // text. Only repeats in a row are dropped; a text that comes back later is listed again.
    std::vector<std::string> seen{text(path)};
    for (int i = 0; i < frames; ++i) {
      t.Frame();
      if (text(path) != seen.back()) seen.push_back(text(path));
    }
    return seen;
  }
};

TEST(RewardedView, PaysOncePerCompletedViewWhateverTheCallbacks) {
  const std::string done = "incentivized_result_complete";
  struct Case {
    std::vector<std::string> states;
    int paid;
  } cases[] = {
      {{done}, 1},
      {{done, done}, 1},               // the network reports the same view twice
      {{"closed", done}, 1},           // closed reported before the reward
      {{"skipped"}, 0},
      {{"failed", "closed"}, 0},
      {{"Incentivized_result_complete"}, 0},  // exact, case-sensitive
  };
  for (const Case& c : cases) {
    int paid = 0;
    // Each case gets a fresh callback, because the callback itself remembers whether its view has
    // been paid.
    OnRewardedComplete cb = PayOncePerView([&] { ++paid; });
    for (const auto& s : c.states) cb(s, "Orto_rewardedReceiveReward");
    EXPECT_EQ(paid, c.paid) << c.states.front();
  }
}

TEST(RewardedView, ShopPaysOnceWhenTheAdLayerReportsAViewTwice) {
  Shop s(250);
  s.shop()->Show_One_Rewarded_Video();  // the ad manager keeps this handler
  // A skipped view pays nothing and does not use up the handler: the first Finished still pays
  // 100, from 250 to 350, and the second one adds nothing.
  s.ads()->OnPlacementDidFinish("rewardedVideo", PlacementShowResult::Skipped);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 250);
  s.ads()->OnPlacementDidFinish("rewardedVideo", PlacementShowResult::Finished);
  s.ads()->OnPlacementDidFinish("rewardedVideo", PlacementShowResult::Finished);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 350);
  // A new request is a new view.
  s.shop()->Show_One_Rewarded_Video();
  s.ads()->OnPlacementDidFinish("rewardedVideo", PlacementShowResult::Finished);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 450);
}

TEST(CashAccount, SumsSaturateAndPurchasesNeverGoBelowZero) {
  TestEngine t;
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("PlayerCash", INT_MAX - 10);
  // Only 10 are left below the limit, so a plain int sum with 500 would overflow, which C++ leaves
  // undefined. The sum stops at the limit instead.
  EXPECT_EQ(CashAccount::Add(500), INT_MAX);
  PlayerPrefs::SetInt("PlayerCash", INT_MIN + 10);
  EXPECT_EQ(CashAccount::Add(-500), INT_MIN);
  cashBundlesManager::addCash(-1);  // the overlay's path uses the same sum
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), INT_MIN);

  // One short of the price is the closest refusal, and it must leave the balance alone. A price
  // equal to the balance is accepted and leaves exactly 0.
  PlayerPrefs::SetInt("PlayerCash", 499);
  EXPECT_FALSE(CashAccount::Spend(500));
  EXPECT_FALSE(CashAccount::Spend(-5));  // a negative price would pay the buyer
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 499);
  EXPECT_TRUE(CashAccount::Spend(499));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 0);
}

TEST(CashAccount, TheManagersKeyIsACashRecordOrPlayerCash) {
  TestEngine t;
  PlayerPrefs::DeleteAll();
  const std::string saved = cashBundlesManager::CASH_STR;
  cashBundlesManager::CASH_STR = "Once";  // would end the consent screen's record
  cashBundlesManager::setCash(10);
  EXPECT_FALSE(PlayerPrefs::HasKey("Once"));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 10);
  EXPECT_EQ(cashBundlesManager::getCash(), 10);
  EXPECT_TRUE(t.log().Contains("cashBundlesManager: CASH_STR \"Once\" is not a cash record; using PlayerCash"));
  cashBundlesManager::CASH_STR = "CTOTALCASH";
  cashBundlesManager::setCash(5);
  EXPECT_EQ(PlayerPrefs::GetInt("CTOTALCASH"), 5);
  EXPECT_EQ(cashBundlesManager::getCash(), 5);
  cashBundlesManager::CASH_STR = saved;
}

TEST(CashAccount, ParsesShownAndStoredTexts) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"1250$", true, 1250}, {"$$300$", true, 300}, {"-50", true, -50}, {"99999999999", true, INT_MAX},
               {"", false, 0},        {"$", false, 0},        {"12a", false, 0}, {"Cash", false, 0}};
  for (const Case& c : cases) {
    int v = 0;
    EXPECT_EQ(CashAccount::Parse(c.text, v), c.ok) << c.text;
    // The value is compared only after a successful parse, so nothing is demanded of it after a
    // refusal.
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// A label's cash format: the amount where "{##}" stands, or alone.
TEST(CashText, AmountGoesWhereTheSlotIs) {
  struct Case {
    const char* format;
    int amount;
    const char* text;
  } cases[] = {{"{##}$", 1250, "1250$"},       {"{##}", -300, "-300"},      {"Bus cash: {##}$", 0, "Bus cash: 0$"},
               {"", 42, "42"},                 {"cash", 42, "42"},          {"{##}{##}", 7, "7{##}"},
               {"BUY {##}  $", 500, "BUY 500  $"}};
  for (const Case& c : cases) EXPECT_EQ(FormatCash(c.format, c.amount), c.text) << c.format;
  EXPECT_EQ(FormatCash("{##}$", "12.5"), "12.5$");
}

TEST(CashDisplay, CountsUpInTwentyStepsAndHoldsWhileTimeIsFrozen) {
  Shop s(300, 300);
  ASSERT_EQ(s.text("/Canvas/Display/Text"), "300$");
  cashBundlesManager::setCash(1000);
  std::vector<std::string> expected{"300$"};
  // The difference of 700 is split into twenty steps of 35, giving 335, 370 and so on up to 965.
  // The twentieth step is the total itself, added below.
  for (int k = 1; k < 20; ++k) expected.push_back(std::to_string(300 + 35 * k) + "$");
  expected.push_back("1000$");
  EXPECT_EQ(s.Shown("/Canvas/Display/Text", 60 * 4), expected);

  cashBundlesManager::setCash(1200);
  // The new amount is set just before time stops, so 300 frames must pass without a change. Once
  // time runs again the waiting count still has to reach 1200.
  Time::SetTimeScale(0);
  EXPECT_EQ(s.Shown("/Canvas/Display/Text", 60 * 5), std::vector<std::string>{"1000$"});
  Time::SetTimeScale(1);
  EXPECT_EQ(s.Shown("/Canvas/Display/Text", 60 * 4).back(), "1200$");
}

TEST(ShopCountUp, StaysThenClimbsByFiveAFrame) {
  Shop s(350);
  // The balance already holds the 100 being announced, so the count starts at 350 - 100 = 250 and
  // climbs back to 350.
  s.shop()->Update_Cash(100);
  // This stops shortly before the count begins, so the 40 frames below catch the old text and all
  // twenty steps.
  s.t.RunSeconds(2.65);
  EXPECT_EQ(s.text("/Canvas/PlayerCash"), "350");  // the old text until the count starts
  std::vector<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    s.t.Frame();
    if (seen.empty() || s.text("/Canvas/PlayerCash") != seen.back()) seen.push_back(s.text("/Canvas/PlayerCash"));
  }
  ASSERT_EQ(seen.size(), 21u);  // "350" and the twenty steps
  // Entry 0 is the old "350", so k = 1 is "255" and k = 20 is "350".
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(seen[static_cast<size_t>(k)], std::to_string(250 + 5 * k));
  // An amount that is no multiple of 5 still ends on the total.
  PlayerPrefs::SetInt("PlayerCash", 103);
  // Here the count starts at 103 - 103 = 0, and steps of 5 would go from 100 to 105, so the last
  // one has to be cut to 103.
  s.shop()->Update_Cash(103);
  s.t.RunSeconds(4);
  EXPECT_EQ(s.text("/Canvas/PlayerCash"), "103");
}

TEST(RewardsByVideos, OfferTwoPaysFirstThenEverySixthAndPrefixesKeepApart) {
  Shop s(0);
  auto* offers = s.t.Get<rewardsByVideos>("/CashBundles/CashOverlay/Content");
  ASSERT_NE(offers, nullptr);
  std::vector<int> paidOn;
  for (int view = 1; view <= 13; ++view) {
    int before = PlayerPrefs::GetInt("PlayerCash");
    // The call stands for a finished video, so no ad has to be requested.
    offers->resumeFromVideo(2);
    if (PlayerPrefs::GetInt("PlayerCash") - before == 5000) paidOn.push_back(view);
  }
  EXPECT_EQ(paidOn, (std::vector<int>{1, 7, 13}));

  // Another prefix counts apart; the first-run marker is already set, so its offer 1 starts absent.
  offers->ppVids = "other";
  offers->resumeFromVideo(1);
  // Three payouts of 5000 and one of 1000 make 16000, which also shows that the ten views in
  // between paid nothing.
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 3 * 5000 + 1000);
  EXPECT_EQ(PlayerPrefs::GetInt("other1"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("ppVids1"), 3);
}

TEST(RewardsByVideos, AnOfferWithoutAnAmountCountsNothing) {
  Shop s(0);
  auto* offers = s.t.Get<rewardsByVideos>("/CashBundles/CashOverlay/Content");
  // The offer number is the index into this list, so two amounts cover offers 0 and 1 only. Offer
  // 2 must then leave both its counter and the balance untouched.
  cashBundlesManager::instance->cashRewards_Videos = {100, 1000};
  offers->resumeFromVideo(2);
  EXPECT_FALSE(PlayerPrefs::HasKey("ppVids2"));
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 0);
  EXPECT_TRUE(s.t.log().Contains("rewardsByVideos: offer 2 has no cash amount (cashRewards_Videos holds 2)"));
}

TEST(RewardsByVideos, OfferOneCountsUpTheShopToItsNewTotal) {
  Shop s(400);
  auto* offers = s.t.Get<rewardsByVideos>("/CashBundles/CashOverlay/Content");
  offers->oneTimeOnly();
  // Set after oneTimeOnly, so that 1 is the count the view finds.
  PlayerPrefs::SetInt("ppVids1", 1);
  offers->resumeFromVideo(1);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 1400);
  // The balance is 1400 at once, but the shop's label needs time to count up to it.
  s.t.RunSeconds(4);
  EXPECT_EQ(s.text("/Canvas/PlayerCash"), "1400");
  EXPECT_EQ(s.shop()->cash, 1400);
}

TEST(Shop, CashPaidThroughTheStoreShowsInTheShop) {
  Shop s(400);
  s.t.Get<IN_APP_GameCont>("/CashBundles/CashOverlay/Content")->giveReward_ofVideo();
  // No frame runs between the payment and this check, so the label has to be updated within the
  // call itself.
  EXPECT_EQ(s.text("/Canvas/PlayerCash"), "500");
  // While the shop counts up, the count brings the text to the total.
  s.shop()->Update_Cash(100);
  cashBundlesManager::addCash(100);
  // The balance is already 600 here; the running count owns the label, so the payment must not
  // jump ahead of it.
  EXPECT_EQ(s.text("/Canvas/PlayerCash"), "500");
  s.t.RunSeconds(4);
  EXPECT_EQ(s.text("/Canvas/PlayerCash"), "600");
}

TEST(Shop, ShortOfCashWithoutAStoreOffersTheVideo) {
  TestEngine t;
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("PlayerCash", 10);
  Json doc = Json::parse(ReadFixture("economy_shop.json"));
  auto& objects = doc["objects"];
  // Erasing moves the next object into slot i, so i steps back to visit that slot again. At i = 0
  // the unsigned index wraps round and the loop's ++i brings it back to 0.
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]["name"] == "CashBundles") objects.erase(i--);
  std::string err;
  ASSERT_TRUE(t.Load(doc.dump(), &err)) << err;
  t.Frame();
  VehicleManager* shop = t.Get<VehicleManager>("/Shop");
  // Moves the selection to a character that costs more than the 10 in the account.
  shop->Right();
  shop->Buy_Character();
  EXPECT_TRUE(t.Find("/Canvas/NotEnough")->activeSelf());
  EXPECT_FALSE(t.Find("/ShopCamera")->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 10);
}

TEST(Shop, ProgressiveViewWithoutAnOfferOnlyCounts) {
  Shop s(0);
  s.shop()->Show_More_Rewarded_Video();  // rewarded_Video_Num is still 0
  s.ads()->OnPlacementDidFinish("rewardedVideo", PlacementShowResult::Finished);
  // The counter's key ends in the offer number, here 0. The view is counted under it even though
  // no payout belongs to it.
  EXPECT_EQ(PlayerPrefs::GetInt("AniVideo0"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 0);
}

// A view that ends after the player has left the shop still counts towards
// its offer, and pays when it reaches the goal.
TEST(Shop, ProgressiveViewEndingAfterTheShopIsGoneStillCounts) {
  Shop s(0);
  // One view is already counted, so the next one reaches this offer's goal, pays 500 and sets the
  // counter back to 0.
  PlayerPrefs::SetInt("AniVideo1", 1);
  s.shop()->Set_Rewarded_Video_Num(1);
  s.shop()->Show_More_Rewarded_Video();
  // The request is still open when its shop is destroyed. The frame after it lets the removal take
  // effect, so the handler must finish its work without the component that made it.
  s.t.world().Destroy(s.t.Find("/Shop"));
  s.t.Frame();
  ASSERT_EQ(s.t.Find("/Shop"), nullptr);
  s.ads()->OnPlacementDidFinish("rewardedVideo", PlacementShowResult::Finished);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 500);
  EXPECT_EQ(PlayerPrefs::GetInt("AniVideo1"), 0);
}

}  // namespace
}  // namespace hb
