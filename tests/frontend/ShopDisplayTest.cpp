#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "frontend/VehicleManager.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

Json Label(const std::string& name) {
  return {{"name", name}, {"components", Json::array({{{"type", "Text"}, {"fields", {{"text", ""}}}}})}};
}

// The shop fixture (three horses priced 0, 500 and 1000 and the cash store)
// with the shipped scene's display choices added to its shop.
std::string ShopScene(bool shippedDisplay) {
  std::ifstream in(std::string(HB_TEST_DIR) + "/scenarios/scenes/economy_shop.json");
  std::stringstream ss;
  ss << in.rdbuf();
  Json doc = Json::parse(ss.str());
  for (Json& o : doc["objects"]) {
    if (o["name"] == "Canvas") {
      o["children"].push_back(Label("Offer1Text"));
      o["children"].push_back(Label("Offer2Text"));
      o["children"].push_back(Label("Offer3Text"));
      o["children"].push_back({{"name", "Owned"}, {"active", false}});
    }
    if (o["name"] != "Shop" || !shippedDisplay) continue;
    for (Json& c : o["components"]) {
      if (c["type"] != "VehicleManager") continue;
      Json& f = c["fields"];
      f["cashFormat"] = "{##}$";
      f["rewardFormat"] = "+{##}$";
      f["openOnSelected"] = true;
      f["priceTag"] = "/Canvas/PlayerPrice";
      f["ownedTag"] = "/Canvas/Owned";
      f["offerTexts"] = {"/Canvas/Offer1Text#Text", "/Canvas/Offer2Text#Text", "/Canvas/Offer3Text#Text"};
      f["notEnoughFormat"] = "SHORT: {##}";
    }
  }
  return doc.dump();
}

struct Shop {
  test::TestEngine t;
  explicit Shop(bool shipped, void (*prefs)() = nullptr) {
    EXPECT_TRUE(t.Load(ShopScene(shipped)));
    if (prefs) prefs();
    t.Frames(2);
  }
  VehicleManager* vm() { return t.Get<VehicleManager>("/Shop"); }
  std::string Text(const char* path) { return t.Get<hb::Text>(path)->text; }
  bool Active(const char* path) { return t.Find(path)->activeInHierarchy(); }
};

// Where the shop opens: on the horse ridden when the scene asks for it and
// that horse is owned; otherwise on horse 0, as a first visit does.
TEST(ShopDisplay, OpensOnTheRiddenHorseOnlyWhenItIsOwned) {
  struct Case {
    const char* what;
    bool shipped;
    int selected, owned;  // SelectedPlayer, and a horse given UnlockPlayer = 1 (-1: none)
    int index;
    bool left, right;
  } cases[] = {
      {"ridden and owned", true, 2, 2, 2, true, false},
      {"the middle one", true, 1, 1, 1, true, true},
      {"stored but not owned", true, 2, -1, 0, false, true},
      {"stored past the last horse", true, 7, 2, 0, false, true},
      {"scene keeps the first horse", false, 2, 2, 0, false, true},
  };
  for (const Case& c : cases) {
    static const Case* now;
    now = &c;
    Shop s(c.shipped, [] {
      PlayerPrefs::SetInt("SelectedPlayer", now->selected);
      if (now->owned >= 0) PlayerPrefs::SetInt("UnlockPlayer" + std::to_string(now->owned), 1);
    });
    EXPECT_EQ(s.vm()->currentPlayerIndex, c.index) << c.what;
    for (int h = 0; h < 3; ++h) {
      std::string horse = "/Horses/H" + std::to_string(h), spec = "/Specs/S" + std::to_string(h);
      EXPECT_EQ(s.Active(horse.c_str()), h == c.index) << c.what << " " << horse;
      EXPECT_EQ(s.Active(spec.c_str()), h == c.index) << c.what << " " << spec;
    }
    if (c.shipped) {
      EXPECT_EQ(s.Active("/Canvas/Left"), c.left) << c.what;
      EXPECT_EQ(s.Active("/Canvas/Right"), c.right) << c.what;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockPlayer0"), 1) << c.what;
    // Paging from there still ends at the last horse.
    s.vm()->Right();
    s.vm()->Right();
    EXPECT_EQ(s.vm()->currentPlayerIndex, 2) << c.what;
    EXPECT_FALSE(s.Active("/Canvas/Right")) << c.what;
  }
}

// An owned horse shows OWNED where the price stands, and its price again
// once paged away; every amount is written in the scene's cash format.
TEST(ShopDisplay, OwnedHorseShowsOwnedAndAmountsFollowTheFormat) {
  Shop s(true, [] {
    PlayerPrefs::SetInt("PlayerCash", 700);
    PlayerPrefs::SetInt("UnlockPlayer2", 1);
  });
  EXPECT_TRUE(s.Active("/Canvas/Owned"));
  EXPECT_FALSE(s.Active("/Canvas/PlayerPrice"));
  EXPECT_EQ(s.Text("/Canvas/PlayerCash"), "700$");
  s.vm()->Right();
  EXPECT_FALSE(s.Active("/Canvas/Owned"));
  EXPECT_TRUE(s.Active("/Canvas/PlayerPrice"));
  EXPECT_EQ(s.Text("/Canvas/PlayerPrice"), "500$");
  s.vm()->Buy_Character();
  EXPECT_EQ(s.Text("/Canvas/PlayerCash"), "200$");
  EXPECT_TRUE(s.Active("/Canvas/Owned"));
  s.vm()->Right();
  EXPECT_TRUE(s.Active("/Canvas/Owned"));  // horse 2, owned before
  s.vm()->FreeCash();
  EXPECT_EQ(s.Text("/Canvas/Awarded/RewardedCash"), "+500$");
  EXPECT_EQ(s.Text("/Canvas/PlayerCash"), "700$");
}

// Without the scene's choices the shop writes the plain texts.
TEST(ShopDisplay, PlainTextsWithoutTheScenesChoices) {
  Shop s(false, [] { PlayerPrefs::SetInt("PlayerCash", 700); });
  EXPECT_EQ(s.Text("/Canvas/PlayerCash"), "700");
  EXPECT_EQ(s.Text("/Canvas/PlayerPrice"), "0");
  EXPECT_TRUE(s.Active("/Canvas/PlayerPrice"));
  s.vm()->FreeCash();
  EXPECT_EQ(s.Text("/Canvas/Awarded/RewardedCash"), "500 Cash");
  EXPECT_EQ(s.Text("/Canvas/Offer1Text"), "");
}

// The offers show the views counted so far; a counter left past its goal
// (by hand, say) shows the goal, not more.
TEST(ShopDisplay, OffersShowTheirViews) {
  Shop s(true, [] {
    PlayerPrefs::SetInt("AniVideo2", 3);
    PlayerPrefs::SetInt("AniVideo3", 9);
  });
  EXPECT_EQ(s.Text("/Canvas/Offer1Text"), "0/2 VIDEOS: 500$");
  EXPECT_EQ(s.Text("/Canvas/Offer2Text"), "3/4 VIDEOS: 1000$");
  EXPECT_EQ(s.Text("/Canvas/Offer3Text"), "6/6 VIDEOS: 5000$");
}

// BUY short of cash opens the store with the reason on its confirmation;
// nothing is bought.
TEST(ShopDisplay, BuyShortOfCashSaysSoOnTheStore) {
  Shop s(true, [] { PlayerPrefs::SetInt("PlayerCash", 499); });
  s.vm()->Right();
  s.vm()->Buy_Character();
  EXPECT_TRUE(s.Active("/CashBundles/CashOverlay"));
  EXPECT_TRUE(s.Active("/CashBundles/CashOverlay/Content/Confirmation"));
  EXPECT_EQ(s.Text("/CashBundles/CashOverlay/Content/Confirmation/Message"), "SHORT: 500$");
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerCash"), 499);
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockPlayer1"), 0);
}

}  // namespace
}  // namespace hb
