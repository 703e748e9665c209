/*
 * Steps a PhysicsWorld by hand and checks the contact events, poses and velocities left after each
 * step. The trigger tests share a fixture in which a kinematic capsule is placed along x against a
 * static trigger box, and every placement is followed by one Step, because events are read per
 * step. The remaining tests build their own world and let bodies fall, stack, sleep or get pushed,
 * with expected numbers worked out from the 0.02 s step and the shapes' sizes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace hb {
namespace {

// Fifty of these steps make one simulated second, which is how the loop counts below translate
// into time.
constexpr float kDt = 0.02f;
// glm's quaternion constructor takes w first, so this is the identity rotation.
const glm::quat kNoTurn(1, 0, 0, 0);

// Adds each comparison as 0 or 1, so the result is the number of events of that type in the latest
// step, not a running total.
int Count(const PhysicsWorld& w, ContactEventType type) {
  int n = 0;
  for (const ContactEvent& e : w.events()) n += e.type == type;
  return n;
}

// Returns the first match, or null when there is none. The pointer refers into the world's event
// list, so callers use it or copy the event before the next Step.
const ContactEvent* Find(const PhysicsWorld& w, ContactEventType type) {
  for (const ContactEvent& e : w.events())
    if (e.type == type) return &e;
  return nullptr;
}

// A static trigger zone and a character capsule moved by its transform, the
// way the game's characters walk into mission zones.
class TriggerZone : public testing::Test {
 protected:
  void SetUp() override {
    // Half extents of 2 put the zone's faces at x = -2 and x = 2. With the capsule's radius of
    // 0.5, the two overlap while the capsule's centre lies within 2.5 of the origin.
    ColliderDesc zone;
    zone.shape = BoxShape{{2, 2, 2}};
    zone.isTrigger = true;
    zone.owner = &zoneOwner;
    // The local description hides the member of the same name, hence the explicit this.
    this->zone = world.CreateCollider(zone);

    ColliderDesc body;
    body.shape = CapsuleShape{0.5f, 2};
    // Starts well clear of the zone, so no pair exists before a test moves the walker.
    body.position = {-10, 0, 0};
    body.body.type = BodyType::Kinematic;
    body.owner = &walkerOwner;
    walker = world.CreateCollider(body);
  }

  // Sets the pose and then steps once, so events() afterwards describes exactly this move.
  void WalkTo(float x) {
    world.SetTransform(walker, {x, 0, 0}, kNoTurn);
    world.Step(kDt);
  }

  PhysicsWorld world;
  // Only the addresses matter: each int gives its collider a distinct owner pointer to compare
  // against.
  int zoneOwner = 0, walkerOwner = 0;
  ColliderHandle zone, walker;
};

TEST_F(TriggerZone, EnterOnceStayEveryStepExitOnLeave) {
  // The capsule's surface is at -4.5, still 2.5 away from the zone.
  WalkTo(-5);
  EXPECT_TRUE(world.events().empty());

  WalkTo(-1);
  // The entering step reports both the enter and the first stay, in that order.
  ASSERT_EQ(world.events().size(), 2u);
  // This reference is used up before the next WalkTo, which replaces the events.
  const ContactEvent& enter = world.events()[0];
  EXPECT_EQ(enter.type, ContactEventType::TriggerEnter);
  EXPECT_EQ(world.events()[1].type, ContactEventType::TriggerStay);
  // The pair is reported once, naming both sides and their owners.
  bool zoneFirst = enter.a == zone;
  EXPECT_EQ(zoneFirst ? enter.b : enter.a, walker);
  EXPECT_EQ(zoneFirst ? enter.ownerA : enter.ownerB, &zoneOwner);
  EXPECT_EQ(zoneFirst ? enter.ownerB : enter.ownerA, &walkerOwner);

  // The repeated 0.0 sets an unchanged pose, which must still yield exactly one stay and no second
  // enter.
  for (float x : {-0.5f, 0.0f, 0.0f, 1.0f}) {
    WalkTo(x);
    ASSERT_EQ(world.events().size(), 1u);
    EXPECT_EQ(world.events()[0].type, ContactEventType::TriggerStay);
  }
  world.Step(kDt);  // standing still in the zone
  EXPECT_EQ(Count(world, ContactEventType::TriggerStay), 1);

  // The leaving step carries the exit alone, without a last stay; the step after it is silent.
  WalkTo(8);
  ASSERT_EQ(world.events().size(), 1u);
  EXPECT_EQ(world.events()[0].type, ContactEventType::TriggerExit);
  WalkTo(9);
  EXPECT_TRUE(world.events().empty());
}

TEST_F(TriggerZone, TouchingIsNotYetInside) {
  // Capsule surface 0.005 short of the zone's face.
  WalkTo(-2.505f);
  EXPECT_TRUE(world.events().empty());
  // The surface is now at -1.95, which is 0.05 inside the face at -2.
  WalkTo(-2.45f);
  EXPECT_EQ(Count(world, ContactEventType::TriggerEnter), 1);
}

TEST_F(TriggerZone, RemovingEitherSideExitsNamingIt) {
  WalkTo(0);
  ASSERT_EQ(Count(world, ContactEventType::TriggerEnter), 1);

  // The exit is delivered by the step after the destruction. It must still carry the dead
  // collider's handle and both owners, so that a listener can tell who left.
  world.DestroyCollider(walker);
  world.Step(kDt);
  const ContactEvent* exit = Find(world, ContactEventType::TriggerExit);
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(world.events().size(), 1u);
  EXPECT_TRUE(exit->a == walker || exit->b == walker);
  EXPECT_TRUE(exit->ownerA == &walkerOwner || exit->ownerB == &walkerOwner);
  EXPECT_TRUE(exit->ownerA == &zoneOwner || exit->ownerB == &zoneOwner);
  // The pair is forgotten once its exit has been reported.
  world.Step(kDt);
  EXPECT_TRUE(world.events().empty());
}

TEST_F(TriggerZone, DisablingExitsAndEnablingEntersAgain) {
  WalkTo(0);
  // Neither collider moves in this test, so each event comes from the enabled flag alone.
  world.SetEnabled(zone, false);
  world.Step(kDt);
  EXPECT_EQ(Count(world, ContactEventType::TriggerExit), 1);
  // A disabled zone stays quiet even though the walker still stands in it.
  world.Step(kDt);
  EXPECT_TRUE(world.events().empty());
  world.SetEnabled(zone, true);
  world.Step(kDt);
  EXPECT_EQ(Count(world, ContactEventType::TriggerEnter), 1);
}

TEST_F(TriggerZone, LayerMatrixDecidesAndChangesTakeEffectAtOnce) {
  world.SetLayer(walker, 8);
  // The zone keeps its default layer, 0, so switching off the pair 0 and 8 silences it for the
  // walker.
  world.SetLayerCollision(0, 8, false);
  WalkTo(0);
  EXPECT_TRUE(world.events().empty());

  // The walker is already inside and does not move again: the next step must notice the matrix
  // change by itself.
  world.SetLayerCollision(0, 8, true);
  world.Step(kDt);
  EXPECT_EQ(Count(world, ContactEventType::TriggerEnter), 1);

  // The move to layer 9 and the ban on 0 with 9 both happen before the step, so that step sees a
  // pair that may no longer meet and ends it.
  world.SetLayer(walker, 9);
  world.SetLayerCollision(0, 9, false);
  world.Step(kDt);
  EXPECT_EQ(Count(world, ContactEventType::TriggerExit), 1);
  // The matrix is symmetric: it was set as (0, 9) and is asked as (9, 0). Layer 8 keeps its own
  // entry.
  EXPECT_FALSE(world.LayersCollide(9, 0));
  EXPECT_TRUE(world.LayersCollide(8, 0));
}

TEST_F(TriggerZone, StaticCollidersNeverReport) {
  // The zone is static as well, and two static colliders make no pair even when one is moved into
  // the other.
  world.SetBody(walker, BodyDesc{BodyType::Static});
  WalkTo(0);
  EXPECT_TRUE(world.events().empty());
  // Turning it into a body lets it report from where it stands.
  world.SetBody(walker, BodyDesc{BodyType::Kinematic});
  world.Step(kDt);
  EXPECT_EQ(Count(world, ContactEventType::TriggerEnter), 1);
}

TEST(PhysicsCollision, FallingSphereReportsImpactOnce) {
  PhysicsWorld world;
  int groundOwner = 0, ballOwner = 0;
  ColliderDesc ground;
  ground.shape = BoxShape{{5, 0.5f, 5}};
  // The box is 0.5 thick either way, so its top lies at y = 0.
  ground.position = {0, -0.5f, 0};
  ground.owner = &groundOwner;
  ColliderHandle floor = world.CreateCollider(ground);

  const float drop = 5.0f;
  ColliderDesc ball;
  ball.shape = SphereShape{0.5f};
  // The centre starts one radius above the drop height, so the sphere's lowest point falls exactly
  // 5 units.
  ball.position = {0, drop + 0.5f, 0};
  ball.body = {BodyType::Dynamic, 2.0f};
  ball.owner = &ballOwner;
  ColliderHandle sphere = world.CreateCollider(ball);

  int enters = 0;
  ContactEvent hit;
  // The fall takes sqrt(2 * 5 / 9.81), about 1.01 s or 51 steps. The 150 steps cover 3 s and leave
  // the ball time to come to rest, during which a second enter would be counted.
  for (int i = 0; i < 150; ++i) {
    world.Step(kDt);
    EXPECT_EQ(Count(world, ContactEventType::TriggerEnter), 0);
    if (const ContactEvent* e = Find(world, ContactEventType::CollisionEnter)) {
      ++enters;
      // Copied by value, because the list behind the pointer changes with the next step.
      hit = *e;
    }
  }
  ASSERT_EQ(enters, 1);
  // Orient the report as sphere (a) against ground (b).
  if (hit.a == floor) {
    // Swapping the sides reverses the viewpoint, so the normal and the relative velocity have to
    // change sign together with the handles and owners.
    std::swap(hit.a, hit.b);
    std::swap(hit.ownerA, hit.ownerB);
    hit.normal = -hit.normal;
    hit.relativeVelocity = -hit.relativeVelocity;
  }
  EXPECT_EQ(hit.a, sphere);
  EXPECT_EQ(hit.ownerA, &ballOwner);
  EXPECT_EQ(hit.ownerB, &groundOwner);
  // The speed after falling 5 units is sqrt(2 * 9.81 * 5), about 9.9. The tolerance of 0.25 allows
  // for one step of gravity, 9.81 * 0.02 or about 0.2.
  float impact = std::sqrt(2 * 9.81f * drop);
  EXPECT_NEAR(-hit.relativeVelocity.y, impact, 0.25f);
  EXPECT_NEAR(hit.relativeVelocity.x, 0, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  EXPECT_NEAR(hit.point.y, 0, 0.05f);
  EXPECT_NEAR(world.Position(sphere).y, 0.5f, 0.02f) << "comes to rest on the box";
  EXPECT_NEAR(glm::length(world.Velocity(sphere)), 0, 0.05f);

  // The pose it was made with is the last one it was given, yet it has
  // fallen since: given that pose again, it goes back up.
  world.SetTransform(sphere, ball.position, ball.rotation);
  EXPECT_NEAR(world.Position(sphere).y, drop + 0.5f, 1e-4f);
}

// The step skips static and kinematic objects when it sorts bodies into
// islands and refreshes bounds; bodies must still stack, fall asleep and be
// woken by what moves into them.
TEST(PhysicsCollision, BodiesStackSleepAndWakeWhenPushed) {
  PhysicsWorld world;
  ColliderDesc ground;
  ground.shape = BoxShape{{20, 0.5f, 20}};
  ground.position = {0, -0.5f, 0};
  world.CreateCollider(ground);
  ColliderDesc box;
  box.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
  // The third value turns gravity on and the fourth leaves rotation free; the body test further
  // down uses both the other way round.
  box.body = {BodyType::Dynamic, 1.0f, true, false};
  // The boxes start with small gaps: the lower one's underside is at 0.1, and the upper one's is
  // 0.2 above the lower one's top. They settle with centres at 0.5 and 1.5.
  box.position = {0, 0.6f, 0};
  ColliderHandle low = world.CreateCollider(box);
  box.position = {0, 1.8f, 0};
  ColliderHandle high = world.CreateCollider(box);
  box.position = {8, 3, 0};
  ColliderHandle alone = world.CreateCollider(box);
  for (int i = 0; i < 250; ++i) world.Step(kDt);  // 5 s: settled and asleep
  EXPECT_NEAR(world.Position(low).y, 0.5f, 0.02f);
  EXPECT_NEAR(world.Position(high).y, 1.5f, 0.03f) << "stacked";
  EXPECT_NEAR(world.Position(alone).y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(world.Velocity(high)), 0, 1e-3f);

  // A kinematic pusher sweeps through the stack and leaves the lone box be.
  ColliderDesc pusher;
  // Spans y from 0 to 3, tall enough to meet both stacked boxes.
  pusher.shape = BoxShape{{0.5f, 1.5f, 0.5f}};
  pusher.body.type = BodyType::Kinematic;
  pusher.position = {-2, 1.5f, 0};
  ColliderHandle p = world.CreateCollider(pusher);
  for (int i = 1; i <= 50; ++i) {
    // Moves 0.06 per step from x = -2 to x = 1. The pusher's front face starts at -1.5, so it
    // reaches the stack's side at -0.5 after about 17 steps.
    world.SetTransform(p, {-2 + 0.06f * static_cast<float>(i), 1.5f, 0}, kNoTurn);
    world.Step(kDt);
  }
  EXPECT_GT(world.Position(low).x, 0.5f) << "woken and pushed";
  EXPECT_GT(world.Position(high).x, 0.3f);
  // The tight tolerance shows that the settled box did not creep while others were being pushed.
  EXPECT_NEAR(world.Position(alone).x, 8, 1e-4f);
  EXPECT_NEAR(world.Position(alone).y, 0.5f, 0.02f);
}

TEST(PhysicsCollision, LayersThatDoNotCollidePassThrough) {
  PhysicsWorld world;
  ColliderDesc ground;
  ground.shape = BoxShape{{5, 0.5f, 5}};
  ground.position = {0, -0.5f, 0};
  ground.layer = 3;
  world.CreateCollider(ground);
  ColliderDesc ball;
  ball.shape = SphereShape{0.5f};
  ball.position = {0, 1, 0};
  ball.body.type = BodyType::Dynamic;
  ball.layer = 4;
  ColliderHandle sphere = world.CreateCollider(ball);
  world.SetLayerCollision(3, 4, false);
  for (int i = 0; i < 50; ++i) {
    world.Step(kDt);
    EXPECT_TRUE(world.events().empty());
  }
  // One second of free fall covers about 4.9 units, from 1 to roughly -3.9; a ball held by the
  // ground would have stopped at 0.5.
  EXPECT_LT(world.Position(sphere).y, -2);
}

TEST(PhysicsBody, GravityFreezeAndKinematicVelocity) {
  PhysicsWorld world;
  ColliderDesc d;
  d.shape = BoxShape{{0.5f, 0.5f, 0.5f}};
  // Gravity is off and rotation is frozen, so the spin set below must read back as zero while the
  // linear velocity is kept.
  d.body = {BodyType::Dynamic, 1.0f, false, true};
  ColliderHandle floating = world.CreateCollider(d);
  world.SetVelocity(floating, {1, 0, 0});
  world.SetAngularVelocity(floating, {0, 5, 0});
  for (int i = 0; i < 50; ++i) world.Step(kDt);
  // 50 steps of 0.02 s at speed 1 cover one unit, so nothing may damp the motion.
  EXPECT_NEAR(world.Position(floating).x, 1.0f, 1e-3f);
  EXPECT_NEAR(world.Position(floating).y, 0.0f, 1e-4f) << "no gravity";
  EXPECT_NEAR(glm::length(world.AngularVelocity(floating)), 0, 1e-5f) << "rotation frozen";

  d.position = {10, 0, 0};
  d.body = {BodyType::Kinematic};
  ColliderHandle mover = world.CreateCollider(d);
  world.Step(kDt);
  // A kinematic body gets its velocity from the pose change: 0.1 units in one 0.02 s step is 5
  // units per second.
  world.SetTransform(mover, {10.1f, 0, 0}, kNoTurn);
  world.Step(kDt);
  EXPECT_NEAR(world.Velocity(mover).x, 5.0f, 1e-3f);
  EXPECT_NEAR(world.Position(mover).x, 10.1f, 1e-6f);

  world.SetGravity({0, -20, 0});
  world.SetBody(floating, BodyDesc{BodyType::Dynamic, 1.0f, true, false});
  world.Step(kDt);
  // One step under the new gravity gives -20 * 0.02 = -0.4, starting from no vertical speed.
  EXPECT_NEAR(world.Velocity(floating).y, -20 * kDt, 1e-3f);
}

TEST(PhysicsStep, NonPositiveStepsDoNothing) {
  PhysicsWorld world;
  ColliderDesc ball;
  ball.shape = SphereShape{0.5f};
  ball.body.type = BodyType::Dynamic;
  ColliderHandle sphere = world.CreateCollider(ball);
  world.Step(0);
  world.Step(-1);
  // NaN compares false with everything, so a plain "dt <= 0" test would let it through.
  world.Step(std::nanf(""));
  // Compared exactly, because even a tiny integration step would have moved this falling body.
  EXPECT_EQ(world.Position(sphere).y, 0);
}

}  // namespace
}  // namespace hb
