#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayout.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

TEST(UiLayout, PlaceFollowsAnchorsPivotPositionAndSize) {
  const UiRect parent{0, 0, 1000, 500};
  struct Case {
    const char* name;
    RectTransform rt;
    UiRect expected;
  };
  // The transforms list anchorMin, anchorMax, pivot, anchoredPosition and sizeDelta. The size is
  // the anchors' span of the parent plus sizeDelta; the pivot lands on the anchor point plus
  // anchoredPosition. For the top-right row the anchor is (1000, 500), the pivot goes to (990,
  // 480), and a 100 x 50 box ending there starts at (890, 430).
  const Case cases[] = {
      {"stretch (default)", {}, {0, 0, 1000, 500}},
      {"stretch with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {10, 20, 980, 460}},
      {"centre point, fixed size", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}}, {450, 225, 100, 50}},
      {"bottom-left corner, pivot there", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {10, 20, 100, 50}},
      {"top-right corner, pivot there", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {890, 430, 100, 50}},
      {"bottom strip, pivot bottom", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}}, {0, 5, 1000, 80}},
      {"right half, moved", {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {25, 0}, {0, 0}}, {525, 0, 500, 500}},
      {"off-centre pivot offsets the box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {100, 50}}, {400, 250, 100, 50}},
  };
  for (const Case& c : cases) EXPECT_EQ(UiLayout::Place(c.rt, parent), c.expected) << c.name;
  EXPECT_EQ(UiLayout::Place({}, {100, 200, 50, 60}), (UiRect{100, 200, 50, 60})) << "parent offset carries over";
}

TEST(UiLayout, ScreenRectsScaleWithTheCanvasAndTheTransformScale) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 200]},
       "transform": {"scale": [0.5, 0.5, 1]},
       "children": [{"name": "Corner", "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                                "sizeDelta": [100, 40]}}]},
      {"name": "Hidden", "transform": {"scale": [0, 0, 1]}}]},
    {"name": "Loose", "rect": {}}
  ]})"));
  // 1280 x 720 units on a 2560 x 1440 screen: 2 pixels a unit.
  const Vector2 screen{2560, 1440};
  // The factor blends the width and height ratios. Both are 2 here; on the 2560 x 720 screen below
  // they are 2 and 1, and their geometric mean is 1.41421.
  EXPECT_EQ(t.Get<Canvas>("/Canvas")->ScaleFactor(screen), 2);
  // Half of 400 x 200 units at 2 pixels a unit is 400 x 200 pixels, centred on (1280, 720).
  EXPECT_EQ(UiLayout::ScreenRect(t.Find("/Canvas/Panel"), screen), (UiRect{1080, 620, 400, 200}));
  // The parent's scale of 0.5 applies here too, giving 100 x 40 pixels whose top-right corner
  // meets the panel's at (1480, 820).
  EXPECT_EQ(UiLayout::ScreenRect(t.Find("/Canvas/Panel/Corner"), screen), (UiRect{1380, 780, 100, 40}));
  // A zero scale still yields a rect, just an empty one; no rect at all means there is no canvas.
  EXPECT_EQ(UiLayout::ScreenRect(t.Find("/Canvas/Hidden"), screen)->width, 0);
  EXPECT_FALSE(UiLayout::ScreenRect(t.Find("/Loose"), screen)) << "outside any canvas";
  // A wider screen of the same height fits between width and height.
  EXPECT_NEAR(t.Get<Canvas>("/Canvas")->ScaleFactor({2560, 720}), 1.41421f, 1e-4);
  // A disabled canvas counts as none, so its widgets lose their rects.
  t.Get<Canvas>("/Canvas")->SetEnabled(false);
  EXPECT_FALSE(UiLayout::ScreenRect(t.Find("/Canvas/Panel"), screen));
}

// A screen used with fingers keeps each canvas unit at least so many pixels:
// a phone's small screen spans fewer units, a large screen is left as it is.
TEST(UiLayout, MinimumScaleEnlargesTheLayoutOfSmallScreensOnly) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Button", "rect": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                  "sizeDelta": [200, 62]}}]}]})"));
  struct Restore {
    ~Restore() { Canvas::SetMinimumScale(0); }
  } restore;
  struct Case {
    Vector2 screen;
    float minimum;
    Vector2 room;
    float scale;
  };
  const Vector2 none{0, 0}, room{1120, 530};
  const Case cases[] = {
      {{844, 390}, 0, none, 0.5976f},      // a phone held sideways, in CSS pixels
      {{844, 390}, 0.72f, none, 0.72f},    // the same with fingers
      {{844, 390}, 0.72f, room, 0.72f},    // with room for the layouts to spare
      {{740, 360}, 0.72f, room, 0.6607f},  // a smaller phone: as much as the layouts leave
      {{640, 360}, 0.72f, room, 0.5714f},  // smaller still, where the plain scale is 0.5
      {{2560, 1440}, 0.72f, room, 2},      // a large screen needs nothing
      {{844, 390}, -1, room, 0.5976f},     // nonsense means none
  };
  for (const Case& c : cases) {
    Canvas::SetMinimumScale(c.minimum, c.room);
    EXPECT_NEAR(t.Get<Canvas>("/Canvas")->ScaleFactor(c.screen), c.scale, 1e-3) << c.screen.x << " " << c.minimum;
  }
  Canvas::SetMinimumScale(0.72f);
  const UiRect r = *UiLayout::ScreenRect(t.Find("/Canvas/Button"), {844, 390});
  EXPECT_GE(r.height, 44) << "a 62-unit control is a fingertip tall";
  EXPECT_NEAR(r.x + r.width / 2, 422, 1e-3) << "still centred on the screen";
}

TEST(UiLayout, CollectListsVisibleWidgetsBackToFront) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Top", "components": [{"type": "Canvas", "fields": {"sortingOrder": 1}}], "children": [
      {"name": "T1", "components": [{"type": "Image"}]}]},
    {"name": "World", "children": [
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "A", "components": [{"type": "Image"}, {"type": "Button"}], "children": [
          {"name": "Label", "components": [{"type": "Text"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Image"}]},
        {"name": "Muted", "components": [{"type": "Image", "enabled": false}]},
        {"name": "Bare", "components": [{"type": "Button"}]}]}]}
  ]})"));
  std::vector<UiDrawItem> items;
  UiLayout::Collect(t.world(), {1280, 720}, items);
  std::vector<std::string> order;
  // Each item becomes name:kind, with a star if it takes presses. Hud's widgets precede T1 because
  // Top has the higher sorting order. Off and Muted drop out, and A's star is on its Image, not
  // its Button.
  for (const UiDrawItem& i : items)
    order.push_back(i.object->name() + ":" + std::to_string(static_cast<int>(i.kind)) + (i.raycastTarget ? "*" : ""));
  // Kinds: 0 Image, 1 Text, 2 Button. A Button without a graphic takes presses itself.
  EXPECT_EQ(order, (std::vector<std::string>{"A:0*", "A:2", "Label:1", "Bare:2*", "T1:0*"}));
  // T1 and the widgets of Hud all fill the screen, so the hit must be the item drawn last.
  EXPECT_EQ(UiLayout::Raycast(items, {5, 5})->name(), "T1");
  // Refilling the same vector must replace its items and reuse its storage, so repeated calls with
  // an unchanged scene need not reallocate it.
  size_t capacity = items.capacity();
  UiLayout::Collect(t.world(), {1280, 720}, items);
  EXPECT_EQ(items.capacity(), capacity);
}

// A parent scaled to nothing hides its whole subtree, text included (the
// promotion icon's close label once floated under the minimap); a half
// scale draws its text at half size.
TEST(UiLayoutTest, ScaleOfAParentReachesItsChildrensText) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Hidden", "transform": {"scale": [0, 0, 0]}, "children": [
        {"name": "Close", "components": [{"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "x"}}]}]}]},
      {"name": "Half", "transform": {"scale": [0.5, 0.5, 1]}, "children": [
        {"name": "Label", "components": [{"type": "Text", "fields": {"text": "ok"}}]}]}]}
  ]})"));
  std::vector<UiDrawItem> items;
  UiLayout::Collect(t.world(), {1280, 720}, items);
  // The zero scale drops Close's Image and Button along with the Label below them, which leaves
  // the text under Half.
  ASSERT_EQ(items.size(), 1u);
  // Both texts sit on objects named Label, so the parent's name tells them apart.
  EXPECT_EQ(items[0].object->transform()->parent()->gameObject()->name(), "Half");
  EXPECT_FLOAT_EQ(items[0].scale, 0.5f);
  // Close would cover this point at full scale, and the remaining text does not take presses.
  EXPECT_EQ(UiLayout::Raycast(items, {640, 360}), nullptr);
}

}  // namespace
}  // namespace hb
