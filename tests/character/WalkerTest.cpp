/*
 * Loads small JSON scenes, steps the engine frame by frame and compares the movers and the follow
 * camera with positions worked out by hand. Input goes in through axis overrides and key presses,
 * which have to be set before the frame that is meant to see them. The walker tests share
 * WalkerRig, which reads steps off the controller's own footstep clock, while the rider and camera
 * tests load their scenes directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/CameraFollow.h"
#include "character/SimpleFirstPersonController.h"
#include "character/SimpleThirdPersonController.h"
#include "character/SmartFootstepSystem.h"
#include "engine/anim/Animator.h"
#include "engine/input/InputService.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

// A walker over a huge floor at y = -1 (a mesh: rays against huge boxes are
// imprecise) or, airborne, over nothing.
std::string WalkerScene(bool floor) {
  // The Floor entry carries its own trailing comma, so leaving it out still gives a valid JSON
  // array. The floor has to be huge because the walker covers up to 16 units in a frame, or 2400
  // in 150 frames.
  return std::string(R"({"objects": [)") +
         (floor ? R"({"name": "Floor", "transform": {"position": [0, -1, 0], "scale": [20000, 1, 20000]},
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "plane"}}, {"type": "MeshCollider"}]},)"
                : "") +
         R"({"name": "Walker", "transform": {"rotation": [0, 90, 0]}, "components": [
      {"type": "CapsuleCollider", "fields": {"height": 2}},
      {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
      {"type": "SmartFootstepSystem"},
      {"type": "SimpleFirstPersonController"}]}]})";
}

struct WalkerRig {
  TestEngine t;
  SimpleFirstPersonController* w = nullptr;
  InputService* input = nullptr;
  explicit WalkerRig(bool floor = true) {
    std::string err;
    // A constructor cannot use the ASSERT macros, so a failed load is recorded here and the
    // constructor carries on.
    EXPECT_TRUE(t.Load(WalkerScene(floor), &err)) << err;
    w = t.Get<SimpleFirstPersonController>("/Walker");
    input = t.engine().Get<InputService>();
  }
  Vector3 pos() { return t.Find("/Walker")->transform()->position(); }
  // Game times at which a step was taken, over `frames` frames at 60 fps.
  std::vector<float> Walk(int frames) {
    std::vector<float> steps;
    float last = w->nextFootstep;
    for (int i = 0; i < frames; ++i) {
      t.Frame();
      // A step shows only as a change of nextFootstep, which is the step's time plus the rate.
      // Subtracting the rate gives the time back: 3.0 at a rate of 0.25 means a step at 2.75.
      if (w->nextFootstep != last) steps.push_back(w->nextFootstep - w->footstepRate);
      last = w->nextFootstep;
    }
    return steps;
  }
};

// At most one step per `rate`, and no more than two frames late (the step
// waits for the first frame strictly past its time, on float game time).
void ExpectIntervals(const std::vector<float>& steps, float rate) {
  // Without this check an empty list would skip the loop and pass. For a rate of 0.5 the gaps must
  // lie between 0.4999 and about 0.5334 seconds.
  ASSERT_GE(steps.size(), 2u);
  for (size_t i = 1; i < steps.size(); ++i) {
    EXPECT_GT(steps[i] - steps[i - 1], rate - 1e-4f);
    EXPECT_LT(steps[i] - steps[i - 1], rate + 2.0f / 60 + 1e-4f);
  }
}

TEST(SimpleFirstPersonController, WalksRunsAndSidestepsPerFrameWithStepsAtTheirRate) {
  WalkerRig r;
  // The values below are checked after one frame and before any input, so they do not depend on
  // walking.
  r.t.Frame();
  EXPECT_FLOAT_EQ(r.w->groundCheckDistance, 1.25f);
  EXPECT_TRUE(r.t.Get<Rigidbody>("/Walker")->freezeRotation);
  EXPECT_TRUE(r.w->isGrounded);

  struct Case {
    float x, y;
    bool shift;
    Vector3 perFrame;  // the walker faces +x
    // With a yaw of 90 degrees forward is +x and right is -z, so sidestepping right gives a
    // negative z at half the walking speed. Shift doubles the speed from 8 to 16 and halves the
    // time between steps.
    float rate;
  } cases[] = {{0, 1, false, {8, 0, 0}, 0.5f}, {0, 1, true, {16, 0, 0}, 0.25f}, {1, 0, false, {0, 0, -4}, 0.5f}};
  for (const Case& c : cases) {
    r.input->SetAxisOverride("Horizontal", c.x);
    r.input->SetAxisOverride("Vertical", c.y);
    if (c.shift) r.input->PressKey(KeyCode::LeftShift);
    Vector3 before = r.pos();
    // The distance is measured over exactly one frame, because the expected speeds are units per
    // frame and not per second.
    r.t.Frame();
    Vector3 d = r.pos() - before;
    EXPECT_NEAR(d.x, c.perFrame.x, 1e-3) << c.perFrame.x;
    EXPECT_NEAR(d.z, c.perFrame.z, 1e-3);
    EXPECT_NEAR(d.y, 0, 1e-4);
    // 150 frames are 2.5 seconds, long enough for several steps even at the slower rate.
    ExpectIntervals(r.Walk(150), c.rate);
    EXPECT_FLOAT_EQ(r.w->footstepRate, c.rate);
    // The key would otherwise stay held and make the sidestep case run.
    if (c.shift) r.input->ReleaseKey(KeyCode::LeftShift);
  }

  // Standing still: no steps, and speed and rate keep their last values.
  r.input->SetAxisOverride("Horizontal", 0);
  // The sidestep case left its own speed and rate behind, so one running frame first sets them to
  // 16 and 0.25. Shift stays held while the axes go to zero.
  r.input->SetAxisOverride("Vertical", 1);
  r.input->PressKey(KeyCode::LeftShift);
  r.t.Frame();
  r.input->SetAxisOverride("Vertical", 0);
  Vector3 before = r.pos();
  EXPECT_TRUE(r.Walk(120).empty());
  EXPECT_FLOAT_EQ(r.w->movementSpeed, 16);
  EXPECT_FLOAT_EQ(r.w->footstepRate, 0.25f);
  EXPECT_EQ(r.pos(), before);
}

TEST(SimpleFirstPersonController, AirborneKeepsMovingWithoutSteps) {
  WalkerRig r(false);
  r.input->SetAxisOverride("Vertical", 1);
  r.t.Frame();
  Vector3 before = r.pos();
  EXPECT_TRUE(r.Walk(60).empty());
  EXPECT_FALSE(r.w->isGrounded);
  // The start is read after the first frame, so exactly 60 frames count: 60 * 8 = 480 units.
  EXPECT_NEAR(r.pos().x - before.x, 8 * 60, 1e-2);
}

TEST(SimpleThirdPersonController, AnimatorSeesLastFramesInputAndTurnsTwoDegreesAFrame) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Rider", "components": [
    {"type": "Animator", "fields": {"parameters": {"Walk": 0.0, "Run": false}}},
    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
    {"type": "SimpleThirdPersonController"}]}]})"));
  auto* input = t.engine().Get<InputService>();
  auto* anim = t.Get<Animator>("/Rider");
  input->SetAxisOverride("Vertical", 1);
  input->SetAxisOverride("Horizontal", 1);
  input->PressKey(KeyCode::LeftShift);
  t.Frame();
  EXPECT_FLOAT_EQ(anim->GetFloat("Walk"), 0);  // last frame's input
  EXPECT_TRUE(anim->GetBool("Run"));
  t.Frame();
  EXPECT_FLOAT_EQ(anim->GetFloat("Walk"), 1);
  Vector3 f = t.Find("/Rider")->transform()->forward();
  // The angle is measured from +z towards +x, and two frames at 2 degrees each make 4.
  EXPECT_NEAR(std::atan2(f.x, f.z) * math::kRad2Deg, 4, 1e-3);
  EXPECT_TRUE(t.Get<Rigidbody>("/Rider")->freezeRotation);
}

TEST(CameraFollow, SettlesBehindAndSwingsTheShortWayRound) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Target", "transform": {"position": [10, 2, 0], "rotation": [0, 350, 0]}},
    {"name": "Cam", "components": [{"type": "CameraFollow", "fields": {"target": "/Target"}}]}]})"));
  Transform* cam = t.Find("/Cam")->transform();
  Transform* target = t.Find("/Target")->transform();
  // The camera approaches its place gradually, so it gets ten seconds to settle before the exact
  // checks.
  t.RunSeconds(10);
  Vector3 behind = target->position() - target->forward() * 15.0f;
  EXPECT_NEAR(cam->position().x, behind.x, 1e-2);
  EXPECT_NEAR(cam->position().z, behind.z, 1e-2);
  // The target stands at height 2 and the camera settles 5 above it.
  EXPECT_NEAR(cam->position().y, 7, 1e-2);
  Vector3 look = glm::normalize(target->position() - cam->position());
  // Both vectors have length 1, so a dot product of 1 means the camera looks straight at the
  // target.
  EXPECT_NEAR(glm::dot(cam->forward(), look), 1, 1e-4);

  // 350 → 10 degrees: through the 20 degrees between, never the long way.
  target->SetEulerAngles({0, 10, 0});
  for (int i = 0; i < 120; ++i) {
    t.Frame();
    Vector3 off = target->position() - cam->position();
    // atan2 reports 350 degrees as -10, so the short way runs from -10 through 0 to 10. A swing
    // the long way would pass through 180 and break the bounds.
    float yaw = std::atan2(off.x, off.z) * math::kRad2Deg;
    EXPECT_TRUE(yaw >= -10.01f && yaw <= 10.01f) << yaw;
  }
}

TEST(CameraFollow, WithoutTargetStaysPut) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Cam", "transform": {"position": [1, 2, 3]},
    "components": [{"type": "CameraFollow"}]}]})"));
  t.Frames(10);
  EXPECT_EQ(t.Find("/Cam")->transform()->position(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace hb
