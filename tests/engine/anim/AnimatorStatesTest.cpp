#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStates.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/GameObject.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

// One joint; each clip holds it at its own height, so a pose tells which
// clips are playing and how much of each.
std::vector<SkeletalClip> Clips() {
  auto clip = [](const char* name, float duration, float y, std::vector<float> feet = {}) {
    SkeletalClip c;
    c.name = name;
    c.duration = duration;
    c.footfalls = std::move(feet);
    ClipChannel ch;
    ch.path = ClipChannel::Path::kTranslation;
    ch.times = {0, duration};
    ch.values = {Vector4(0, y, 0, 0), Vector4(0, y, 0, 0)};
    c.channels.push_back(ch);
    return c;
  };
  return {clip("idle", 2, 0), clip("walk", 1, 1, {0.25f, 0.75f}), clip("gallop", 0.5f, 3, {0.1f}),
          clip("kick", 1, 10), clip("die", 1, 20)};
}

const char* kStates = R"({
  "fade": 0.2,
  "states": [
    {"name": "Dead", "when": {"Dead": "trigger"}, "clip": "die", "loop": false, "hold": true},
    {"name": "Kick", "when": {"Attack": true}, "clip": "kick", "loop": false, "fade": 0},
    {"name": "Move", "blend": {"idle": 0, "walk": 1.5, "gallop": 9}}
  ]})";

struct Rig : AnimatorParameterSource {
  test::TestEngine te;
  Animator* animator = nullptr;
  std::vector<SkeletalClip> clips = Clips();
  Skeleton skeleton;
  AnimatorStatePlayer player;
  Rig() {
    EXPECT_TRUE(te.Load(R"({"objects": [{"name": "Horse", "components": [{"type": "Animator",
        "fields": {"parameters": {"Attack": false, "Dead": "trigger"}}}]}]})"));
    animator = te.Get<Animator>("/Horse");
    skeleton.joints.resize(1);
    std::string err;
    auto states = AnimatorStates::FromJson(Json::parse(kStates), err);
    EXPECT_TRUE(states) << err;
    player.Bind(states, clips);
  }
  Animator* Resolve(const std::string& name, int& index) override {
    index = animator->ParameterIndex(name);
    return index >= 0 ? animator : nullptr;
  }
  float Height() {
    std::vector<JointPose> out(1), scratch(2);
    player.Pose(skeleton, out, scratch);
    return out[0].translation.y;
  }
  int Run(float seconds, float speed) {
    int feet = 0;
    for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) feet += player.Advance(0.01f, speed, *this);
    return feet;
  }
};

TEST(AnimatorStates, GroundSpeedBlendsTheGaitsAndPacesTheFeet) {
  Rig r;
  struct Case {
    float speed;
    float height;  // the blend the pose shows
    float feetPerSecond;
  };
  // Walk covers 1.5 per 1 s cycle (2 feet), the gallop 9 per 0.5 s cycle (1 foot).
  const Case cases[] = {
      {0, 0, 0},                     // idle, no feet
      {1.5f, 1, 2},                  // walking at its own pace
      {3.375f, 1.5f, 2 / 0.875f},    // a quarter on: in step, the cycle a quarter of the way to the gallop's
      {9, 3, 2},                     // galloping at its own pace
      {18, 3, 4},                    // past the gallop: faster, feet with it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    r.Run(1, c.speed);  // settle (and fade) first
    EXPECT_EQ(r.player.stateName(), "Move");
    EXPECT_NEAR(r.Height(), c.height, 1e-3);
    EXPECT_NEAR(r.Run(4, c.speed), c.feetPerSecond * 4, 1.0);
  }
}

TEST(AnimatorStates, ParametersChooseTheStateAndTriggersPlayOnce) {
  Rig r;
  r.Run(0.5f, 1.5f);
  r.animator->SetBool("Attack", true);
  r.Run(0.01f, 0);
  EXPECT_EQ(r.player.stateName(), "Kick");
  EXPECT_NEAR(r.Height(), 10, 1e-3);  // no fade into the kick
  r.Run(2, 0);
  EXPECT_EQ(r.player.stateName(), "Kick");  // held on its last pose while Attack lasts
  r.animator->SetBool("Attack", false);
  r.Run(0.1f, 0);
  EXPECT_EQ(r.player.stateName(), "Move");
  EXPECT_GT(r.Height(), 0.5f);  // fading from the kick
  EXPECT_LT(r.Height(), 9.5f);
  r.Run(0.2f, 0);
  EXPECT_NEAR(r.Height(), 0, 1e-3);

  r.animator->SetTrigger("Dead");
  r.Run(0.05f, 0);
  EXPECT_EQ(r.player.stateName(), "Dead");
  EXPECT_FALSE(r.animator->IsTriggerSet("Dead"));  // taken by the state
  r.Run(3, 0);
  EXPECT_EQ(r.player.stateName(), "Dead");  // holds
  EXPECT_NEAR(r.Height(), 20, 1e-3);
}

TEST(AnimatorStates, DescriptionsWithFaultsAreRefused) {
  const char* bad[] = {
      R"({"states": []})",
      R"({"states": [{"name": "A"}]})",
      R"({"states": [{"name": "A", "clip": "x", "when": {"P": "sometimes"}}]})",
      R"({"states": [{"name": "A", "blend": {"walk": -1}}]})",
      R"({"states": [{"name": "A", "clip": "x", "colour": 1}]})",
      R"({"states": [{"name": "A", "clip": "x"}], "footfalls": {"x": [2]}})",
  };
  for (const char* b : bad) {
    std::string err;
    EXPECT_FALSE(AnimatorStates::FromJson(Json::parse(b), err)) << b;
    EXPECT_FALSE(err.empty());
  }
}

}  // namespace
}  // namespace hb
