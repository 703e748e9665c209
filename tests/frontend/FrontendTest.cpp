#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/kit/analytics/NamedEventAnalyticsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "frontend/LevelSelection.h"
#include "frontend/Links.h"
#include "frontend/TrackSelectionController.h"
#include "frontend/VehicalSelectionController.h"
#include "gameplay/GameStat.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(HB_TEST_DIR) + "/scenarios/scenes/" + name + ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Links, EveryPartOfAMailLinkIsEncoded) {
  struct Case {
    const char* address;
    const char* subject;
    const char* body;
    const char* link;
  } cases[] = {
      {"a@b.example", "Hi", "Fine", "mailto:a%40b.example?subject=Hi&body=Fine"},
      // Separators and spaces inside a part cannot end it or start another.
      {"a@b.example?cc=x@y", "A & B", "x=1&subject=2", "mailto:a%40b.example%3Fcc%3Dx%40y?subject=A%20%26%20B&body=x%3D1%26subject%3D2"},
      // Line breaks and bytes beyond ASCII are encoded, not dropped.
      {"a@b.example", "caf\xc3\xa9", "one\ntwo", "mailto:a%40b.example?subject=caf%C3%A9&body=one%0Atwo"},
  };
  for (const Case& c : cases) EXPECT_EQ(links::Mail(c.address, c.subject, c.body), c.link) << c.subject;
}

TEST(Links, StorePageAndAddressesCannotCarryAnotherQuery) {
  EXPECT_EQ(links::StorePage("com.hoofbeat.game"), "market://details?id=com.hoofbeat.game");
  EXPECT_EQ(links::StorePage("x&y=z #"), "market://details?id=x%26y%3Dz%20%23");
  // A whole address keeps its structure; what never belongs in one is encoded.
  EXPECT_EQ(links::EncodeAddress("https://a.example/p q?x=\"1\"\n"), "https://a.example/p%20q?x=%221%22%0A");
}

TEST(BusPrices, ShortestDecimalForm) {
  struct Case {
    float price;
    const char* text;
  } cases[] = {{500, "500"},          {12.5f, "12.5"},        {750.9f, "750.9"}, {0, "0"},
               {100000, "100000"},    {1e6f, "1000000"},      {0.25f, "0.25"}};
  for (const Case& c : cases) EXPECT_EQ(VehicalSelectionController::PriceText(c.price), c.text);
}

// The track panel puts the items before the chosen one at the left place,
// the chosen one in the centre and the rest at the right, from the stored
// choice, and again around the item on display when paging.
TEST(TrackPanel, ItemsArePlacedAroundTheChosenOne) {
  test::TestEngine t;
  ASSERT_TRUE(t.Load(Fixture("frontend_Buses")));
  t.Frame();
  PlayerPrefs::SetInt("CCURRENTVEHICLE", 1);
  t.Find("/Canvas/Track")->SetActive(true);
  t.Frame();
  EXPECT_EQ(t.Find("/Canvas/Track/Items/Item0")->transform()->localPosition(), Vector3(-10, 0, 0));
  EXPECT_EQ(t.Find("/Canvas/Track/Items/Item1")->transform()->localPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(t.Find("/Canvas/Track/Items/Item2")->transform()->localPosition(), Vector3(10, 0, 0));
  // Paging brings the item on display to the centre.
  t.Get<TrackSelectionController>("/Canvas/Track")->nextBtnClick();
  EXPECT_EQ(t.Find("/Canvas/Track/Items/Item1")->transform()->localPosition(), Vector3(-10, 0, 0));
  EXPECT_EQ(t.Find("/Canvas/Track/Items/Item2")->transform()->localPosition(), Vector3(0, 0, 0));
}

// Choosing level 7 sends the play event with the number 8 on Android, and
// no event elsewhere; the shop scene is asked for either way.
TEST(LevelChoice, PlayEventCarriesTheLevelNumberPlusOneOnAndroidOnly) {
  for (const char* platform : {"Android", "IPhonePlayer"}) {
    GameStat::Dummy = 0;
    EngineConfig cfg = test::TestConfig();
    cfg.platform = platform;
    test::TestEngine t(cfg);
    ASSERT_TRUE(t.Load(Fixture("frontend_Levels")));
    t.Frames(3);
    const auto& events = t.engine().Get<NamedEventAnalyticsBackend>()->delivered().events();
    size_t before = events.size();
    t.Get<LevelSelection>("/Canvas/Levels")->LevelClicked(7);
    bool sent = events.size() > before && events.back() == "level_8_play";
    EXPECT_EQ(sent, std::string(platform) == "Android") << platform;
    EXPECT_EQ(PlayerPrefs::GetInt("Level_Num"), 7);
    t.RunSeconds(1.6);
    EXPECT_EQ(t.engine().scenes().activeName(), "VehicleSelection") << platform;
  }
}

}  // namespace
}  // namespace hb
