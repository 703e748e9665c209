// The shipped mission HUD as it is drawn: the edge pointers over the
// on-screen controls and clear of them, and under every panel; the minimap
// turned as the screen is; the result panel clear of the last shot.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "character/TPCamera.h"
#include "engine/kit/minimap/MinimapMarker.h"
#include "engine/kit/minimap/MinimapPointer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "tests/gameplay/MissionFixture.h"

namespace hb::test {
namespace {

constexpr const char* kHud = "/Canvas/GamePlayPanel";
constexpr const char* kControls[] = {"Joystick", "RunButton", "AttackButton", "PauseButton"};

class HudLayersTest : public MissionTest {
 protected:
  void Load(int level) {
    LoadShipped(level);
    for (const char* c : kControls) t.Find(std::string(kHud) + "/" + c)->SetActive(true);
  }
  // Where in the draw order the first widget of `path` (or under it) comes; -1: not drawn.
  int Layer(const std::string& path) {
    UiLayout::Collect(t.world(), kScreen, items_);
    GameObject* root = t.Find(path);
    for (size_t i = 0; i < items_.size(); ++i)
      for (const Transform* x = items_[i].object->transform(); x; x = x->parent())
        if (x->gameObject() == root) return static_cast<int>(i);
    return -1;
  }
  UiRect Rect(const std::string& path) { return *UiLayout::ScreenRect(t.Find(path), kScreen); }

  static constexpr Vector2 kScreen{1280, 720};
  std::vector<UiDrawItem> items_;
};

TEST_F(HudLayersTest, PointersAreDrawnOverTheControlsAndUnderThePanels) {
  Load(1);
  for (const char* pointer : {"ObjectivePointer", "WolfWarning"}) {
    SCOPED_TRACE(pointer);
    const std::string p = std::string(kHud) + "/" + pointer + "/Pointer";
    t.Find(p)->SetActive(true);
    const int at = Layer(p);
    ASSERT_GE(at, 0);
    for (const char* c : kControls) EXPECT_GT(at, Layer(std::string(kHud) + "/" + c)) << c;
    for (const char* panel : {"PausePanel", "MissionCompletePanel", "MissionFailedPanel"}) {
      t.Find(std::string("/Canvas/") + panel)->SetActive(true);
      EXPECT_LT(at, Layer(std::string("/Canvas/") + panel)) << panel;
      t.Find(std::string("/Canvas/") + panel)->SetActive(false);
    }
  }
}

TEST_F(HudLayersTest, ThePointerToAPlaceBehindKeepsOffTheControls) {
  Load(2);                                                     // the cart, the level's only place to go at first
  t.Get<Button>("/Canvas/ObjectivePanel/Box/Close")->Press();  // LET'S GO: the HUD comes up
  const Vector3 cart = t.Find("/Levels/L2/CartPickup")->transform()->position();
  // The cart behind the horse, to the right and to the left: the way down
  // leads into the corners where the buttons and the joystick are.
  for (Vector2 way : {Vector2{-12, 25}, Vector2{12, 25}, Vector2{-25, 12}, Vector2{25, 12}}) {
    SCOPED_TRACE(testing::Message() << way.x << "," << way.y);
    GameObject* player = t.Find("/Player");
    player->transform()->SetPosition(cart + Vector3{way.x, 0, way.y});
    player->transform()->SetEulerAngles({0, 0, 0});
    t.Frames(3, kFrame);
    const std::string p = std::string(kHud) + "/ObjectivePointer/Pointer";
    auto* mp = t.Get<MinimapPointer>(std::string(kHud) + "/ObjectivePointer");
    ASSERT_NE(mp->target(), nullptr);
    EXPECT_EQ(mp->target()->gameObject()->name(), "CartPickup");
    EXPECT_FALSE(mp->targetOnScreen());
    ASSERT_TRUE(t.Find(p)->activeInHierarchy());
    const UiRect disc = Rect(p + "/Disc");
    for (const char* c : kControls) {
      const UiRect r = Rect(std::string(kHud) + "/" + c);
      const bool overlap =
          disc.x < r.x + r.width && r.x < disc.x + disc.width && disc.y < r.y + r.height && r.y < disc.y + disc.height;
      EXPECT_FALSE(overlap) << c;
    }
  }
}

TEST_F(HudLayersTest, TheMapTurnsWithTheCameraSoItReadsLikeTheScreen) {
  Load(2);
  t.Get<Button>("/Canvas/ObjectivePanel/Box/Close")->Press();
  const Vector3 cart = t.Find("/Levels/L2/CartPickup")->transform()->position();
  GameObject* player = t.Find("/Player");
  player->transform()->SetPosition(cart + Vector3{0, 0, -30});
  player->transform()->SetEulerAngles({0, 0, 0});
  // The look pad swings the camera round to the horse's side.
  auto* cam = t.Get<TPCamera>("/TPCamera");
  cam->mouseX += 80;
  t.Frames(90, kFrame);
  const Vector3 f = t.Find("/TPCamera")->transform()->forward();
  const float camYaw = std::atan2(f.x, f.z);
  ASSERT_GT(std::fabs(std::remainder(camYaw, 2 * 3.14159265f)), 0.5f) << "the camera did not swing";
  const Vector3 d = cart - player->transform()->position();
  const float rel = std::atan2(d.x, d.z) - camYaw;
  const Vector2 want{std::sin(rel), std::cos(rel)};  // the cart's way as seen from the camera
  const Vector2 icon = t.Find(std::string(kHud) + "/MiniMap/CartIcon")->rect()->anchoredPosition;
  ASSERT_GT(glm::length(icon), 1.0f);
  EXPECT_GT(glm::dot(glm::normalize(icon), want), 0.99f);
}

TEST_F(HudLayersTest, TheCompletePanelLeavesTheReunionInView) {
  Load(0);
  t.Find("/Player")->transform()->SetPosition({45, 0, 35});  // at the foal
  t.RunSeconds(16.5, kFrame);
  ASSERT_TRUE(t.Find("/Canvas/MissionCompletePanel")->activeInHierarchy());
  // The fly-around's camera, the only one left on.
  const Camera* cam = t.Get<Camera>("/FoalCutscene/Camera");
  ASSERT_TRUE(cam->isActiveAndEnabled());
  ASSERT_FALSE(t.Find("/TPCamera")->activeInHierarchy());
  const UiRect box = Rect("/Canvas/MissionCompletePanel/Box");
  for (const char* horse : {"/Player/Horse0", "/FoalCutscene/Actors/Foal", "/FoalCutscene/Actors/Mother"}) {
    SCOPED_TRACE(horse);
    ASSERT_TRUE(t.Find(horse)->activeInHierarchy());
    // Its back, a metre up: in the shot, and not under the box.
    const Vector3 p = cam->WorldToScreenPoint(t.Find(horse)->transform()->position() + Vector3{0, 1, 0}, kScreen);
    ASSERT_GT(p.z, 0);
    EXPECT_TRUE(p.x > 0 && p.x < kScreen.x && p.y > 0 && p.y < kScreen.y);
    EXPECT_FALSE(box.Contains({p.x, p.y}));
  }
}

}  // namespace
}  // namespace hb::test
