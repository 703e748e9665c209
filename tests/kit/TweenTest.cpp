/*
 * Steps a sliding box and a scale-in animator at sixty frames a second and reads position and
 * scale between the steps. Both components are disabled in the scene, so enabling one is what
 * starts it. SetUp loads the scene for every test, so each starts from the designed state.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/kit/tween/UIAnimator.h"
#include "engine/kit/tween/UIPositionTween.h"
#include "support/TestEngine.h"

namespace hb::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The box goes from y 50 to -400, waiting 0.25 s and then sliding for 0.5 s, so it arrives 0.75 s
// after being enabled.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Box", "rect": { "anchoredPosition": [0, 50] },
      "components": [ { "type": "UIPositionTween", "enabled": false,
                        "fields": { "to": [0, -400], "duration": 0.5, "delay": 0.25 } } ] },
    { "name": "Next", "transform": { "scale": [2, 2, 2] },
      "components": [ { "type": "Animation", "fields": { "playAutomatically": false, "clips": [
                          { "name": "Show", "length": 1, "tracks": [] } ] } },
                      { "type": "UIAnimator", "enabled": false, "fields": { "duration": 0.2 } } ] } ] } ] })";

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string err;
    ASSERT_TRUE(t.Load(kScene, &err)) << err;
    t.Frame(kFrame);
  }
  Vector2 BoxAt() { return t.Find("/Canvas/Box")->rect()->anchoredPosition; }
  float NextScale() { return t.Find("/Canvas/Next")->transform()->localScale().x; }
  TestEngine t;
};

TEST_F(TweenTest, EnablingThePositionTweenSlidesTheBoxAfterItsDelay) {
  auto* tween = t.Get<UIPositionTween>("/Canvas/Box");
  t.Frames(30, kFrame);
  EXPECT_EQ(BoxAt(), Vector2(0, 50));  // nothing until enabled
  tween->SetEnabled(true);
  t.RunSeconds(0.2, kFrame);
  EXPECT_EQ(BoxAt(), Vector2(0, 50));
  // 0.5 s in all, about halfway through the slide.
  t.RunSeconds(0.3, kFrame);
  EXPECT_LT(BoxAt().y, 50);
  EXPECT_GT(BoxAt().y, -400);
  EXPECT_TRUE(tween->running());
  // 0.8 s in all, past the end at 0.75 s.
  t.RunSeconds(0.3, kFrame);
  EXPECT_EQ(BoxAt(), Vector2(0, -400));
  EXPECT_FALSE(tween->running());
}

TEST_F(TweenTest, UiMovesWhileTheGameIsFrozenAndStopsWhenDisabled) {
  // With game time standing still, the tween can only advance on unscaled time.
  Time::SetTimeScale(0);
  auto* tween = t.Get<UIPositionTween>("/Canvas/Box");
  tween->SetEnabled(true);
  t.RunSeconds(0.5, kFrame);
  float y = BoxAt().y;
  EXPECT_LT(y, 50);
  tween->SetEnabled(false);
  t.RunSeconds(1, kFrame);
  // Disabling leaves the box where it was, neither finishing the slide nor going back.
  EXPECT_FLOAT_EQ(BoxAt().y, y);
}

TEST_F(TweenTest, EnablingTheAnimatorPlaysItsShow) {
  auto* anim = t.Get<UIAnimator>("/Canvas/Next");
  EXPECT_FLOAT_EQ(NextScale(), 2);
  anim->SetEnabled(true);
  // The scale is zero before any frame runs, so the full size never flashes up first.
  EXPECT_FLOAT_EQ(NextScale(), 0);
  EXPECT_TRUE(t.Get<Animation>("/Canvas/Next")->IsPlaying("Show"));
  // Three frames are 0.05 s of the 0.2 s duration.
  t.Frames(3, kFrame);
  EXPECT_GT(NextScale(), 0);
  EXPECT_LT(NextScale(), 2);
  t.RunSeconds(0.25, kFrame);
  EXPECT_FLOAT_EQ(NextScale(), 2);  // back to the designed scale
  EXPECT_FALSE(anim->showing());
  anim->SetEnabled(false);
  anim->SetEnabled(true);
  EXPECT_EQ(anim->shows(), 2);
}

}  // namespace
}  // namespace hb::test
