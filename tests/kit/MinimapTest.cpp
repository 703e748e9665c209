/*
 * Checks where a minimap puts the icons of world markers around the player, by moving objects and
 * reading the icons' positions after a frame. An icon's offset is the marker's offset from the
 * player along x and z, times the map radius over the radar distance, and it is held at the rim.
 * The radar distance depends on the stored level, so Load writes that preference before it loads
 * the scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/kit/minimap/Minimap.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/TestEngine.h"

namespace hb::test {
namespace {

// The cart is 20 units east of the player and 5 higher, and the height must not show on the map.
// Far is 1000 units south, beyond both radar distances.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Player", "transform": { "position": [10, 0, 10] } },
  { "name": "Cart", "transform": { "position": [30, 5, 10] },
    "components": [ { "type": "MinimapMarker", "fields": { "icon": "/Canvas/Map/CartIcon" } } ] },
  { "name": "Far", "transform": { "position": [10, 0, -990] },
    "components": [ { "type": "MinimapMarker", "fields": { "icon": "/Canvas/Map/FarIcon" } } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Map", "components": [ { "type": "Minimap", "fields": {
        "player": "/Player", "radarDistances": [40, 80], "mapRadius": 100 } } ],
      "children": [ { "name": "CartIcon" }, { "name": "FarIcon" }, { "name": "LateIcon" } ] } ] } ] })";

class MinimapTest : public ::testing::Test {
 protected:
  void Load(int level) {
    PlayerPrefs::SetInt("Level_Num", level);
    std::string err;
    ASSERT_TRUE(t.Load(kScene, &err)) << err;
    t.Frame();
    // Looked up after each load, because a test may load more than once.
    map = t.Get<Minimap>("/Canvas/Map");
  }
  // The path must lead to an icon that still exists, since Find gives null for a removed one.
  Vector2 IconAt(std::string_view path) { return t.Find(path)->rect()->anchoredPosition; }

  TestEngine t;
  Minimap* map = nullptr;
};

TEST_F(MinimapTest, RadarDistanceComesFromTheLevelTable) {
  struct Case {
    int level;
    float radar;
    float cartX;  // 20 units east of the player
  };
  // Level 0 takes the first entry: 20 * 100 / 40 = 50. Level 1 takes the second: 20 * 100 / 80 =
  // 25.
  for (Case c : {Case{0, 40, 50}, Case{1, 80, 25}}) {
    SCOPED_TRACE(c.level);
    Load(c.level);
    EXPECT_FLOAT_EQ(map->radarDistance(), c.radar);
    EXPECT_NEAR(IconAt("/Canvas/Map/CartIcon").x, c.cartX, 1e-3);
    EXPECT_NEAR(IconAt("/Canvas/Map/CartIcon").y, 0, 1e-3);
    // Beyond the radar an icon stays on the rim, in its direction.
    EXPECT_NEAR(IconAt("/Canvas/Map/FarIcon").x, 0, 1e-3);
    EXPECT_NEAR(IconAt("/Canvas/Map/FarIcon").y, -100, 1e-3);
  }
}

TEST_F(MinimapTest, ALevelBeyondTheTableUsesTheDefaultAndSaysSo) {
  // The table has entries for levels 0 and 1 only.
  Load(6);
  EXPECT_FLOAT_EQ(map->radarDistance(), map->defaultRadarDistance);
  bool reported = false;
  for (const auto& l : t.log().lines())
    reported |= l.error && l.text == "Minimap: radarDistances has no entry for level 6";
  EXPECT_TRUE(reported);
}

TEST_F(MinimapTest, IconsFollowAndCanBeRemovedForGood) {
  Load(0);
  t.Find("/Player")->transform()->SetPosition({30, 0, 0});
  t.Frame();
  EXPECT_NEAR(IconAt("/Canvas/Map/CartIcon").y, 25, 1e-3);  // 10 north at 40 to the rim

  auto* marker = t.Get<MinimapMarker>("/Cart");
  EXPECT_TRUE(marker->hasIcon());
  marker->RemoveIcon();
  EXPECT_FALSE(marker->hasIcon());
  marker->RemoveIcon();  // twice is fine
  // The map also has to get through frames with a marker that has lost its icon.
  t.Frames(2);
  EXPECT_EQ(t.Find("/Canvas/Map/CartIcon"), nullptr);
  EXPECT_NE(t.Find("/Canvas/Map/FarIcon"), nullptr);
}

// Content switched off (another level's target, a foal gone into its
// cutscene) has no icon on the map until it is switched on again.
TEST_F(MinimapTest, AMarkerOnContentThatIsOffShowsNoIcon) {
  Load(0);
  t.Find("/Cart")->SetActive(false);
  t.Frame();
  EXPECT_FALSE(t.Find("/Canvas/Map/CartIcon")->activeSelf());
  // The other marker's icon stays on, so only the switched-off one is affected.
  EXPECT_TRUE(t.Find("/Canvas/Map/FarIcon")->activeSelf());
  t.Find("/Cart")->SetActive(true);
  t.Frame();
  EXPECT_TRUE(t.Find("/Canvas/Map/CartIcon")->activeSelf());
}

TEST_F(MinimapTest, MarkersMadeLaterJoinTheMap) {
  Load(0);
  GameObject* late = t.engine().world().CreateObject("Late");
  late->transform()->SetPosition({10, 0, 30});
  late->AddComponent<MinimapMarker>()->icon = t.Find("/Canvas/Map/LateIcon");
  // Switched off and on so that the marker is enabled once more with its icon already assigned.
  late->SetActive(false);
  late->SetActive(true);
  t.Frame();
  // Cart, Far and the new one.
  EXPECT_EQ(map->trackedCount(), 3u);
  // 20 units north at radar distance 40 gives 20 * 100 / 40 = 50.
  EXPECT_NEAR(IconAt("/Canvas/Map/LateIcon").y, 50, 1e-3);
}

}  // namespace
}  // namespace hb::test
