#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/kit/minimap/Minimap.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/kit/minimap/MinimapPointer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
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

TEST_F(MinimapTest, HeadingUpTurnsTheMapAndTheNorthMarkRidesTheRim) {
  Load(0);
  map->rotateWithPlayer = true;
  map->north = t.Find("/Canvas/Map/LateIcon");
  // Facing east, the cart 20 east of the player is straight ahead (up) and
  // north lies to the left.
  t.Find("/Player")->transform()->SetEulerAngles({0, 90, 0});
  t.Frame();
  EXPECT_NEAR(IconAt("/Canvas/Map/CartIcon").x, 0, 1e-3);
  EXPECT_NEAR(IconAt("/Canvas/Map/CartIcon").y, 50, 1e-3);
  EXPECT_NEAR(IconAt("/Canvas/Map/LateIcon").x, -100, 1e-3);
  EXPECT_NEAR(IconAt("/Canvas/Map/LateIcon").y, 0, 1e-3);
  // Facing south, the far marker (due south) is ahead on the rim, north below.
  t.Find("/Player")->transform()->SetEulerAngles({0, 180, 0});
  t.Frame();
  EXPECT_NEAR(IconAt("/Canvas/Map/FarIcon").y, 100, 1e-3);
  EXPECT_NEAR(IconAt("/Canvas/Map/LateIcon").y, -100, 1e-3);
}

TEST_F(MinimapTest, WithAViewTheMapTurnsWithTheViewAndTheArrowWithThePlayer) {
  Load(0);
  map->rotateWithPlayer = true;
  map->north = t.Find("/Canvas/Map/LateIcon");
  map->view = t.Find("/Far")->transform();  // stands in for the camera
  map->playerArrow = t.Find("/Canvas/Map/FarIcon");
  GameObject* player = t.Find("/Player");
  struct Case {
    float viewYaw, playerYaw;
    Vector2 cart;  // 20 east of the player
    float arrow;   // degrees, counter-clockwise from up
  };
  for (Case c : {Case{90, 90, {0, 50}, 0},        // the camera behind the horse, both east
                 Case{0, 90, {50, 0}, -90},       // looking north, the horse faces east: right
                 Case{180, 90, {-50, 0}, 90}}) {  // looking south: east is on the left
    SCOPED_TRACE(testing::Message() << c.viewYaw << "/" << c.playerYaw);
    t.Find("/Far")->transform()->SetEulerAngles({0, c.viewYaw, 0});
    player->transform()->SetEulerAngles({0, c.playerYaw, 0});
    t.Frame();
    EXPECT_NEAR(IconAt("/Canvas/Map/CartIcon").x, c.cart.x, 1e-3);
    EXPECT_NEAR(IconAt("/Canvas/Map/CartIcon").y, c.cart.y, 1e-3);
    const float turn = t.Find("/Canvas/Map/FarIcon")->transform()->localEulerAngles().z;
    EXPECT_NEAR(std::fabs(std::remainder(turn - c.arrow, 360.0f)), 0, 1e-2);
  }
}

TEST_F(MinimapTest, AMarkerKeptOffTheRimShowsOnlyWithinRange) {
  Load(0);  // radar 40
  auto* far = t.Get<MinimapMarker>("/Far");
  far->clampToRim = false;
  t.Frame();
  EXPECT_FALSE(t.Find("/Canvas/Map/FarIcon")->activeSelf());
  EXPECT_FALSE(far->onMap());
  t.Find("/Far")->transform()->SetPosition({10, 0, -20});  // 30 south of the player
  t.Frame();
  EXPECT_TRUE(t.Find("/Canvas/Map/FarIcon")->activeSelf());
  EXPECT_TRUE(far->onMap());
  EXPECT_NEAR(IconAt("/Canvas/Map/FarIcon").y, -75, 1e-3);
}

TEST_F(MinimapTest, AMarkerThatIsDestroyedTakesItsIconAlong) {
  Load(0);
  t.engine().world().Destroy(t.Find("/Cart"));
  t.Frames(2);
  EXPECT_EQ(t.Find("/Canvas/Map/CartIcon"), nullptr);
  EXPECT_EQ(map->trackedCount(), 1u);
  EXPECT_NE(t.Find("/Canvas/Map/FarIcon"), nullptr);
}

// The player at the origin facing +z, the camera 5 behind it looking the same
// way at the height of the markers.
constexpr const char* kPointerScene = R"({ "objects": [
  { "name": "Player" },
  { "name": "Cam", "transform": { "position": [0, 0, -5] },
    "components": [ { "type": "Camera", "fields": { "fieldOfView": 60 } } ] },
  { "name": "Ahead", "transform": { "position": [0, 0, 20] }, "components": [ { "type": "MinimapMarker",
      "fields": { "icon": "/Canvas/Map/AheadIcon", "objective": true, "objectiveOrder": 1 } } ] },
  { "name": "Behind", "transform": { "position": [0, 0, -30] }, "components": [ { "type": "MinimapMarker",
      "fields": { "icon": "/Canvas/Map/BehindIcon", "objective": true } } ] },
  { "name": "Side", "transform": { "position": [40, 0, 0] }, "components": [ { "type": "MinimapMarker",
      "fields": { "icon": "/Canvas/Map/SideIcon", "objective": true } } ] },
  { "name": "Wolf", "transform": { "position": [30, 0, 0] }, "components": [ { "type": "MinimapMarker",
      "fields": { "icon": "/Canvas/Map/WolfIcon", "threat": true, "clampToRim": false } } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Map", "components": [ { "type": "Minimap", "fields": { "player": "/Player", "mapRadius": 100 } } ],
      "children": [ { "name": "AheadIcon" }, { "name": "BehindIcon" },
                    { "name": "SideIcon", "components": [ { "type": "Image",
                        "fields": { "sprite": "textures/obj_cart.png" } } ] }, { "name": "WolfIcon" } ] },
    { "name": "Goal", "components": [ { "type": "MinimapPointer", "fields": { "map": "/Canvas/Map#Minimap",
        "camera": "/Cam#Camera", "pointer": "/Canvas/Goal/Pointer", "arrow": "/Canvas/Goal/Pointer/Tip",
        "picture": "/Canvas/Goal/Pointer/Picture#Image", "edgeMargin": 40 } } ],
      "children": [ { "name": "Pointer", "children": [ { "name": "Tip" },
                    { "name": "Picture", "components": [ { "type": "Image" } ] } ] } ] },
    { "name": "Warn", "components": [ { "type": "MinimapPointer", "fields": { "map": "/Canvas/Map#Minimap",
        "camera": "/Cam#Camera", "pointer": "/Canvas/Warn/Pointer", "arrow": "/Canvas/Warn/Pointer/Tip",
        "pick": "Threat", "range": 26, "showOnScreen": true, "edgeMargin": 40 } } ],
      "children": [ { "name": "Pointer", "children": [ { "name": "Tip" } ] } ] } ] } ] })";

class MinimapPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(t.Load(kPointerScene, &err)) << err;
    t.Frame();
    goal = t.Get<MinimapPointer>("/Canvas/Goal");
    warn = t.Get<MinimapPointer>("/Canvas/Warn");
  }
  GameObject* Pointer(std::string_view holder) { return t.Find(std::string(holder) + "/Pointer"); }
  Vector2 Anchor(std::string_view holder) { return Pointer(holder)->rect()->anchorMin; }
  float Angle(std::string_view holder) {
    return std::remainder(t.Find(std::string(holder) + "/Pointer/Tip")->transform()->localEulerAngles().z, 360.0f);
  }
  std::string TargetName(MinimapPointer* p) { return p->target() ? p->target()->gameObject()->name() : "none"; }

  TestEngine t;
  MinimapPointer* goal = nullptr;
  MinimapPointer* warn = nullptr;
};

TEST_F(MinimapPointerTest, TheObjectivePointerLeadsToTheNextPlaceAtTheScreenEdge) {
  // Lowest order first, then the nearest: the one behind the camera, on the
  // bottom edge, pointing down.
  EXPECT_EQ(TargetName(goal), "Behind");
  ASSERT_TRUE(Pointer("/Canvas/Goal")->activeSelf());
  EXPECT_NEAR(Anchor("/Canvas/Goal").x, 0.5f, 1e-3);
  EXPECT_NEAR(Anchor("/Canvas/Goal").y, 40.0f / 720, 1e-3);
  EXPECT_NEAR(std::fabs(Angle("/Canvas/Goal")), 180, 0.5f);

  // Used up: the next of the same order, off to the right, pointing right,
  // showing that place's picture.
  t.Get<MinimapMarker>("/Behind")->RemoveIcon();
  t.Frame();
  EXPECT_EQ(TargetName(goal), "Side");
  EXPECT_NEAR(Anchor("/Canvas/Goal").x, 1 - 40.0f / 1280, 1e-3);
  EXPECT_NEAR(Angle("/Canvas/Goal"), -90, 0.5f);
  auto* pic = t.Get<Image>("/Canvas/Goal/Pointer/Picture");
  ASSERT_NE(pic->sprite, nullptr);
  EXPECT_EQ(pic->sprite, t.Get<Image>("/Canvas/Map/SideIcon")->sprite);

  // Switched off: the later order, in view, so no pointer.
  t.Find("/Side")->SetActive(false);
  t.Frame();
  EXPECT_EQ(TargetName(goal), "Ahead");
  EXPECT_TRUE(goal->targetOnScreen());
  EXPECT_FALSE(Pointer("/Canvas/Goal")->activeSelf());

  // Nothing left: no pointer either.
  t.Get<MinimapMarker>("/Ahead")->RemoveIcon();
  t.Frame();
  EXPECT_EQ(goal->target(), nullptr);
  EXPECT_FALSE(Pointer("/Canvas/Goal")->activeSelf());
}

TEST_F(MinimapPointerTest, AWolfClosingInIsAnnouncedWhereverItIs) {
  // 30 away, beyond the warning range: no warning, and not on the map.
  EXPECT_EQ(warn->target(), nullptr);
  EXPECT_FALSE(Pointer("/Canvas/Warn")->activeSelf());

  struct Case {
    Vector3 at;
    bool onScreen;
    Vector2 anchor;  // < 0: not checked
    float angle;
  };
  for (Case c : {Case{{20, 0, 0}, false, {1 - 40.0f / 1280, -1}, -90},  // to the right
                 Case{{-20, 0, 0}, false, {40.0f / 1280, -1}, 90},      // to the left
                 Case{{0, 0, -12}, false, {0.5f, 40.0f / 720}, 180},    // behind
                 Case{{0, 0, 15}, true, {0.5f, -1}, 180}}) {            // ahead: over it
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
    t.Find("/Wolf")->transform()->SetPosition(c.at);
    t.Frame();
    EXPECT_EQ(TargetName(warn), "Wolf");
    EXPECT_EQ(warn->targetOnScreen(), c.onScreen);
    ASSERT_TRUE(Pointer("/Canvas/Warn")->activeSelf());
    EXPECT_TRUE(t.Find("/Canvas/Map/WolfIcon")->activeSelf());
    if (c.anchor.x >= 0) EXPECT_NEAR(Anchor("/Canvas/Warn").x, c.anchor.x, 1e-3);
    if (c.anchor.y >= 0) EXPECT_NEAR(Anchor("/Canvas/Warn").y, c.anchor.y, 1e-3);
    EXPECT_NEAR(std::fabs(std::remainder(Angle("/Canvas/Warn") - c.angle, 360.0f)), 0, 0.5f);
  }
  // In view the warning hangs over the wolf's head, above the screen centre.
  EXPECT_GT(Anchor("/Canvas/Warn").y, 0.5f);

  // A wolf that is gone takes its warning and its mark with it.
  t.engine().world().Destroy(t.Find("/Wolf"));
  t.Frames(2);
  EXPECT_EQ(warn->target(), nullptr);
  EXPECT_FALSE(Pointer("/Canvas/Warn")->activeSelf());
  EXPECT_EQ(t.Find("/Canvas/Map/WolfIcon"), nullptr);
}

TEST(MinimapPointerMath, EdgePlacementKeepsTheWayOnAnInsetScreen) {
  const Vector2 size{1000, 500};
  struct Case {
    Vector2 viewport;
    bool behind;
    Vector2 place;
    float angle;
  };
  for (Case c : {Case{{2, 0.5f}, false, {0.95f, 0.5f}, -90},         // far right
                 Case{{0.5f, 3}, false, {0.5f, 0.9f}, 0},            // far up
                 Case{{1.5f, 1.5f}, false, {0.9f, 0.9f}, -63.435f},  // up-right, into the corner
                 Case{{0.7f, 0.5f}, true, {0.05f, 0.5f}, 90},        // behind and right of centre: left
                 Case{{0.5f, 0.5f}, true, {0.5f, 0.1f}, 180}}) {     // straight behind: bottom
    SCOPED_TRACE(testing::Message() << c.viewport.x << "," << c.viewport.y << (c.behind ? " behind" : ""));
    float angle = 0;
    Vector2 p = MinimapPointer::EdgePlacement(c.viewport, c.behind, size, 50, 50, angle);
    EXPECT_NEAR(p.x, c.place.x, 1e-4);
    EXPECT_NEAR(p.y, c.place.y, 1e-4);
    EXPECT_NEAR(std::fabs(std::remainder(angle - c.angle, 360.0f)), 0, 1e-3);
  }
  // A deeper top inset (the HUD's row up there): the way up-right stays on
  // the right edge, slid down below that row, and still points up-right.
  float angle = 0;
  Vector2 p = MinimapPointer::EdgePlacement({1.5f, 1.5f}, false, size, 50, 200, angle);
  EXPECT_NEAR(p.x, 0.9f, 1e-4);
  EXPECT_NEAR(p.y, 0.6f, 1e-4);
  EXPECT_NEAR(angle, -63.435f, 1e-3);
  p = MinimapPointer::EdgePlacement({0.5f, -2}, false, size, 50, 200, angle);
  EXPECT_NEAR(p.y, 0.1f, 1e-4);  // the other edges keep their margin
}

TEST(MinimapPointerMath, KeepClearMovesOffControlsTheShortestWayOnScreen) {
  const Vector2 size{1280, 720};
  // A button in the bottom-right corner and one beside it, as in the HUD.
  const UiRect kick{1090, 40, 150, 150}, run{940, 40, 130, 130};
  const UiRect both[] = {kick, run};
  struct Case {
    const char* what;
    Vector2 at, want;
  };
  for (Case c : {Case{"off every control: stays", {640, 40}, {640, 40}},
                 Case{"on the bottom edge under KICK: up over it", {1200, 40}, {1200, 234}},
                 Case{"on the right edge low down: up over KICK", {1240, 150}, {1240, 234}},
                 Case{"between the two: off both, the nearer way", {1080, 60}, {1080, 234}},
                 Case{"on RUN's left rim: out to the left", {930, 100}, {896, 100}}}) {
    SCOPED_TRACE(c.what);
    Vector2 p = MinimapPointer::KeepClear(c.at, both, size, 40, 44);
    EXPECT_NEAR(p.x, c.want.x, 1e-3);
    EXPECT_NEAR(p.y, c.want.y, 1e-3);
  }
}

}  // namespace
}  // namespace hb::test
