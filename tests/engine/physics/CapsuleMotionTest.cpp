/*
 * Exercises PhysicsWorld::MoveCapsule on a character standing on a floor, one obstacle at a time:
 * walls, steps, ramps, a ceiling and triggers. Each test adds boxes or a mesh, sweeps the capsule
 * by a displacement, and checks the resulting position and contact flags. The world stores the new
 * position, so successive moves build on one another until SetTransform puts the character back at
 * a start point.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace hb {
namespace {

// The highest ledge a move may climb, in world units, and below it the steepest walkable slope, in
// degrees.
constexpr float kStep = 0.3f;
constexpr float kSlope = 45.0f;

// A floor at y = 0 and a character capsule (radius 0.5, height 2) standing
// on it, its body origin at its feet.
class CapsuleMotion : public testing::Test {
 protected:
  // The floor box is centred at -0.5 with half height 0.5, so its top lies at 0. The capsule
  // centre sits 1 above the origin, half its height, which puts the origin at the feet. It starts
  // 0.01 above the floor rather than touching it.
  void SetUp() override {
    AddBox({0, -0.5f, 0}, {50, 0.5f, 50});
    ColliderDesc d;
    d.shape = CapsuleShape{0.5f, 2.0f};
    d.centre = {0, 1, 0};
    d.position = {0, 0.01f, 0};
    d.body.type = BodyType::Kinematic;
    character = world.CreateCollider(d);
  }

  // Takes half extents, so a box reaches from centre - halfExtents to centre + halfExtents. The
  // default rotation is the identity, as glm's constructor takes w first.
  ColliderHandle AddBox(glm::vec3 centre, glm::vec3 halfExtents, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    ColliderDesc d;
    d.shape = BoxShape{halfExtents};
    d.position = centre;
    d.rotation = rotation;
    return world.CreateCollider(d);
  }

  CapsuleMove Move(glm::vec3 displacement) { return world.MoveCapsule(character, displacement, kStep, kSlope); }

  PhysicsWorld world;
  ColliderHandle character;
};

TEST_F(CapsuleMotion, WalksOnFlatGroundAndStaysGrounded) {
  // The small downward part presses the capsule to the floor while it walks, as a caller applying
  // gravity would.
  CapsuleMove m = Move({1, -0.1f, 0});
  EXPECT_TRUE(m.grounded);
  EXPECT_FALSE(m.collidedSides);
  EXPECT_NEAR(m.position.x, 1, 1e-3f);
  EXPECT_NEAR(m.position.y, 0, 0.02f);
  EXPECT_EQ(world.Position(character), m.position);

  m = Move({0, 0, 0});
  EXPECT_TRUE(m.grounded) << "standing still on the floor";
}

TEST_F(CapsuleMotion, FallsWhenNothingIsBelow) {
  world.SetTransform(character, {0, 5, 0}, glm::quat(1, 0, 0, 0));
  CapsuleMove m = Move({0, -1, 0});
  EXPECT_FALSE(m.grounded);
  EXPECT_NEAR(m.position.y, 4, 1e-4f);
  // From y = 4 the full move would end at -6; the sweep has to stop at the floor.
  m = Move({0, -10, 0});
  EXPECT_TRUE(m.grounded);
  EXPECT_NEAR(m.position.y, 0, 0.02f) << "lands on the floor, not through it";
}

TEST_F(CapsuleMotion, SlidesAlongAWall) {
  AddBox({0, 2, 3}, {20, 2, 0.5f});  // wall face at z = 2.5
  CapsuleMove m = Move({2, -0.05f, 4});
  EXPECT_TRUE(m.collidedSides);
  EXPECT_TRUE(m.grounded);
  // The face at 2.5 less the radius of 0.5 leaves 2.0. The next check allows no overshoot, only a
  // small gap on the near side.
  EXPECT_NEAR(m.position.z, 2.0f, 0.03f) << "stops a radius from the face";
  EXPECT_LE(m.position.z, 2.0f);
  EXPECT_NEAR(m.position.x, 2.0f, 0.1f) << "keeps the motion along the wall";
}

TEST_F(CapsuleMotion, NeverPassesThroughAThinWallAtSpeed) {
  AddBox({5, 2, 0}, {0.01f, 2, 20});  // 2 cm thick
  // The near face is at 4.99, so the capsule must stop just short of 4.49. All three moves end
  // beyond the wall, where a check of the end point alone would find nothing in the way.
  for (glm::vec3 move : {glm::vec3(100, 0, 0), glm::vec3(30, -0.1f, 3), glm::vec3(7, 0, 0)}) {
    SCOPED_TRACE(move.x);
    world.SetTransform(character, {0, 0.01f, 0}, glm::quat(1, 0, 0, 0));
    CapsuleMove m = Move(move);
    EXPECT_TRUE(m.collidedSides);
    EXPECT_LT(m.position.x, 4.5f);
    EXPECT_GT(m.position.x, 4.4f);
  }
  // Many small frames against it never get through either.
  world.SetTransform(character, {0, 0.01f, 0}, glm::quat(1, 0, 0, 0));
  for (int i = 0; i < 200; ++i) Move({0.5f, -0.1f, 0});
  EXPECT_LT(world.Position(character).x, 4.5f);
}

TEST_F(CapsuleMotion, SlidesAlongATurnedMeshWall) {
  // A quad in the x/y plane, turned to face -x and placed at x = 3.
  ColliderDesc d;
  MeshShape quad;
  quad.vertices = {{-20, 0, 0}, {20, 0, 0}, {20, 5, 0}, {-20, 5, 0}};
  quad.indices = {0, 1, 2, 0, 2, 3};
  d.shape = quad;
  d.position = {3, 0, 0};
  // The quarter turn about y sends the quad's local x axis to -z, so the wall spans z from -20 to
  // 20 in the plane x = 3. Less the radius, the capsule stops at 2.5.
  d.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  world.CreateCollider(d);
  CapsuleMove m = Move({5, -0.05f, 2});
  EXPECT_TRUE(m.collidedSides);
  EXPECT_NEAR(m.position.x, 2.5f, 0.03f);
  EXPECT_NEAR(m.position.z, 2.0f, 0.1f);
}

TEST_F(CapsuleMotion, ClimbsStepsUpToTheStepOffset) {
  AddBox({3, 0.1f, 0}, {1, 0.1f, 5});    // 0.2 high: climbable
  AddBox({3, 0.25f, 8}, {1, 0.25f, 2});  // 0.5 high: too high
  CapsuleMove m;
  // Ten moves of 0.4 carry it to about x = 4, up the box edge at x = 2 and along its top at 0.2,
  // below the step offset of 0.3.
  for (int i = 0; i < 10; ++i) m = Move({0.4f, -0.2f, 0});
  EXPECT_NEAR(m.position.y, 0.2f, 0.03f);
  EXPECT_GT(m.position.x, 3.0f);
  EXPECT_TRUE(m.grounded);

  // At z = 8 the path meets the 0.5 high box instead. It blocks like a wall, holding the centre a
  // radius short of x = 2.
  world.SetTransform(character, {0, 0.01f, 8}, glm::quat(1, 0, 0, 0));
  for (int i = 0; i < 10; ++i) m = Move({0.4f, -0.2f, 0});
  EXPECT_NEAR(m.position.y, 0.0f, 0.03f);
  EXPECT_LT(m.position.x, 1.5f);
  EXPECT_TRUE(m.collidedSides);
}

TEST_F(CapsuleMotion, SlopeLimitDecidesWhatCanBeWalkedUp) {
  // Ramps rising along +x from x = 2: 30° at z = 0, 60° at z = 10.
  auto ramp = [&](float degrees, float z) {
    // Turning about +z lifts the +x end. The centre of the top face is half a length, 6, up the
    // slope from the low edge; half a thickness along the tilted normal then leads down to the box
    // centre. At 30° the top centre is near (7.2, 3).
    glm::quat tilt = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    glm::vec3 halfExtents{6, 0.5f, 3};
    // Place the box so its top face passes through (2, 0, z).
    glm::vec3 topCentre = glm::vec3(2, 0, z) + tilt * glm::vec3(6, 0, 0);
    AddBox(topCentre - tilt * glm::vec3(0, 0.5f, 0), halfExtents, tilt);
  };
  ramp(30, 0);
  ramp(60, 10);
  CapsuleMove m;
  // The moves ask for 6 units along x in all. The limit of 45° lies between the two ramps, so the
  // same input climbs one and stalls at the foot of the other.
  for (int i = 0; i < 20; ++i) m = Move({0.3f, -0.2f, 0});
  EXPECT_GT(m.position.y, 1.0f) << "walked up the gentle ramp";
  EXPECT_TRUE(m.grounded);

  world.SetTransform(character, {0, 0.01f, 10}, glm::quat(1, 0, 0, 0));
  for (int i = 0; i < 20; ++i) m = Move({0.3f, -0.2f, 0});
  EXPECT_LT(m.position.y, 0.6f) << "the steep ramp holds it back";
  EXPECT_LT(m.position.x, 2.5f);
}

TEST_F(CapsuleMotion, HitsTheCeilingAndIgnoresTriggersAndItself) {
  AddBox({0, 3.5f, 0}, {5, 0.5f, 5});  // ceiling underside at 3
  ColliderDesc zone;
  zone.shape = BoxShape{{1, 1, 1}};
  zone.position = {2, 1, 0};
  zone.isTrigger = true;
  world.CreateCollider(zone);

  CapsuleMove m = Move({0, 3, 0});
  EXPECT_TRUE(m.collidedAbove);
  // The head is 2 above the feet, so a ceiling at 3 stops the feet at 1 instead of the 3 asked
  // for.
  EXPECT_NEAR(m.position.y, 1.0f, 0.03f);

  world.SetTransform(character, {0, 0.01f, 0}, glm::quat(1, 0, 0, 0));
  // The trigger covers x from 1 to 3 on this path, yet the full 4 units are walked with no side
  // contact.
  m = Move({4, -0.1f, 0});
  EXPECT_FALSE(m.collidedSides);
  EXPECT_NEAR(m.position.x, 4, 1e-3f);
}

TEST_F(CapsuleMotion, OnlyCapsulesMove) {
  ColliderHandle box = AddBox({10, 1, 10}, {1, 1, 1});
  // A collider that is not a capsule stays put, and the result reports its unchanged position.
  CapsuleMove m = world.MoveCapsule(box, {1, 0, 0}, kStep, kSlope);
  EXPECT_EQ(m.position, glm::vec3(10, 1, 10));
  EXPECT_EQ(world.Position(box), glm::vec3(10, 1, 10));
  // A NaN displacement must leave the stored position as it was, since a NaN written there would
  // spoil every later move.
  m = Move({std::nanf(""), 0, 0});
  EXPECT_NEAR(m.position.y, 0.01f, 1e-6f);
}

}  // namespace
}  // namespace hb
