#include <gtest/gtest.h>

#include <string>

#include "character/SimpleDoor.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

constexpr double kStep = 0.02;  // one physics step a frame

// A door facing +z with a 6 × 6 trigger zone round it; the player is parked
// far away until a test walks it in.
std::string Scene(bool withPivot = true) {
  return std::string(R"({"objects": [
    {"name": "Door", "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [6, 3, 6]}},
      {"type": "SimpleDoor", "fields": {)") + (withPivot ? R"("pivot": "/Door/Hinge")" : "") + R"(}}],
      "children": [{"name": "Hinge"}]},
    {"name": "Player", "tag": "Player", "transform": {"position": [50, 0, 50]}, "components": [
      {"type": "CharacterMotor", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2}}]},
    {"name": "Wolf", "tag": "Enemy", "transform": {"position": [-50, 0, 50]}, "components": [
      {"type": "CharacterMotor", "fields": {"center": [0, 1, 0], "radius": 0.4, "height": 2}}]}
  ]})";
}

struct DoorRig {
  TestEngine t;
  SimpleDoor* door = nullptr;
  explicit DoorRig(bool withPivot = true) {
    std::string err;
    EXPECT_TRUE(t.Load(Scene(withPivot), &err)) << err;
    door = t.Get<SimpleDoor>("/Door");
    t.Frames(2, kStep);
  }
  void Put(const char* who, float x, float z) {
    t.Find(who)->transform()->SetPosition({x, 0, z});
    t.Frame(kStep);
  }
  void Front() { Put("/Player", 0, 2); }
  void Behind() { Put("/Player", 0, -2); }
  void Side() { Put("/Player", 2, 0); }
  void Away() { Put("/Player", 50, 50); }
  float angle() const { return door->currentAngle.y; }
  float hingeYaw() { return t.Find("/Door/Hinge")->transform()->localEulerAngles().y; }
  // Frames until the door is open (or `limit`).
  int OpenWithin(int limit) {
    int n = 0;
    while (!door->isOpen && n < limit) t.Frame(kStep), ++n;
    return n;
  }
};

TEST(SimpleDoor, SwingsAwayFromTheCharactersSideAndNotFromTheSide) {
  {
    DoorRig r;
    r.Front();
    EXPECT_LT(r.OpenWithin(100), 10);  // sequences stack while the player waits
    EXPECT_FLOAT_EQ(r.angle(), 90);
    EXPECT_NEAR(r.hingeYaw(), 90, 1e-3);
    EXPECT_FALSE(r.door->invertAngle);
    EXPECT_FALSE(r.door->isInTransition);
  }
  {
    DoorRig r;
    r.Behind();
    r.OpenWithin(100);
    EXPECT_TRUE(r.door->isOpen);
    EXPECT_FLOAT_EQ(r.angle(), -90);
    EXPECT_TRUE(r.door->invertAngle);
  }
  {
    DoorRig r;
    r.Side();
    r.t.Frames(60, kStep);
    EXPECT_FLOAT_EQ(r.angle(), 0);
    EXPECT_FALSE(r.door->isInTransition);
    r.Put("/Wolf", 0, 2);  // not a listed tag
    r.t.Frames(60, kStep);
    EXPECT_FLOAT_EQ(r.angle(), 0);
  }
}

TEST(SimpleDoor, OneOpeningSequenceTakesPointFourFiveSecondsAndStackedOnesShareTheEnd) {
  DoorRig r;
  r.door->StartCoroutine(r.door->_Open());  // one sequence, no one in the zone
  r.t.Frames(21, kStep);
  EXPECT_LT(r.angle(), 90);
  EXPECT_GT(r.angle(), 80);
  r.t.Frames(2, kStep);
  EXPECT_FLOAT_EQ(r.angle(), 90);
  EXPECT_TRUE(r.door->isOpen);

  // Three at once move three steps a frame and all end together.
  DoorRig s;
  for (int i = 0; i < 3; ++i) s.door->StartCoroutine(s.door->_Open());
  s.t.Frames(6, kStep);
  EXPECT_FLOAT_EQ(s.angle(), 84);  // 3 starts × 4°, then 6 frames × 12°
  s.t.Frames(2, kStep);
  EXPECT_TRUE(s.door->isOpen);
  EXPECT_FALSE(s.door->isInTransition);
}

TEST(SimpleDoor, ClosesASecondAfterLeavingAndEndsAtExactlyZero) {
  DoorRig r;
  r.Front();
  r.OpenWithin(100);
  r.Away();
  r.t.RunSeconds(0.9, kStep);
  EXPECT_FLOAT_EQ(r.angle(), 90);  // still waiting
  EXPECT_TRUE(r.door->isOpen);
  r.t.RunSeconds(0.3, kStep);  // 1.2 s: closing at 200° a second
  EXPECT_TRUE(r.door->isInTransition);
  EXPECT_GT(r.angle(), 40);
  EXPECT_LT(r.angle(), 90);
  r.t.RunSeconds(0.4, kStep);
  EXPECT_FLOAT_EQ(r.angle(), 0);
  EXPECT_FALSE(r.door->isOpen);
  EXPECT_FALSE(r.door->isInTransition);
  EXPECT_NEAR(r.hingeYaw(), 0, 1e-3);
}

TEST(SimpleDoor, ReturningWhileItClosesStopsAndReopens) {
  // Far from closed the swing keeps its way, whichever side the player comes from.
  {
    DoorRig r;
    r.Behind();
    r.OpenWithin(100);
    r.Away();
    r.t.RunSeconds(1.2, kStep);  // about −50°
    ASSERT_LT(r.angle(), -30);
    float before = r.angle();
    r.Front();  // stopped in the physics step, the closing ends that frame
    EXPECT_FALSE(r.door->stop);
    EXPECT_LE(r.angle(), before);
    r.OpenWithin(100);
    EXPECT_FLOAT_EQ(r.angle(), -90);
    EXPECT_FALSE(r.door->stop);
  }
  // Near closed it follows the player's side.
  {
    DoorRig r;
    r.Behind();
    r.OpenWithin(100);
    r.Away();
    r.t.RunSeconds(1.4, kStep);  // about −10°
    ASSERT_GT(r.angle(), -30);
    ASSERT_LT(r.angle(), 0);
    r.Front();
    r.OpenWithin(100);
    EXPECT_FLOAT_EQ(r.angle(), 90);
  }
  // From the side it only stops: part-way, also after leaving, until someone stands in front.
  {
    DoorRig r;
    r.Front();
    r.OpenWithin(100);
    r.Away();
    r.t.RunSeconds(1.2, kStep);
    r.Side();
    r.t.Frames(3, kStep);
    float held = r.angle();
    EXPECT_GT(held, 0);
    EXPECT_LT(held, 90);
    EXPECT_FALSE(r.door->isOpen);
    EXPECT_TRUE(r.door->isInTransition);
    r.Away();
    r.t.RunSeconds(3, kStep);
    EXPECT_FLOAT_EQ(r.angle(), held);
    r.Front();
    r.OpenWithin(100);
    EXPECT_FLOAT_EQ(r.angle(), 90);
    EXPECT_FALSE(r.door->isInTransition);
  }
}

TEST(SimpleDoor, StandsStillAtTimeScaleZeroAndWithoutAHinge) {
  {
    DoorRig r;
    r.Front();
    r.OpenWithin(100);
    r.Away();
    Time::SetTimeScale(0);
    r.t.Frames(200, kStep);
    EXPECT_FLOAT_EQ(r.angle(), 90);
    Time::SetTimeScale(1);
    r.t.RunSeconds(1.6, kStep);
    EXPECT_FLOAT_EQ(r.angle(), 0);
  }
  {
    DoorRig r(false);
    EXPECT_FALSE(r.door->enabled());
    r.Front();
    r.t.Frames(60, kStep);
    EXPECT_FLOAT_EQ(r.angle(), 0);
    EXPECT_FALSE(r.door->isInTransition);
  }
}

}  // namespace
}  // namespace hb
