/*
 * Checks what ray casts and sphere overlaps find in small hand-placed worlds, and which collider
 * descriptions are refused. Nearly all of it queries straight after creating or changing
 * colliders, without a Step, so edits must be visible to queries at once. Expected distances
 * follow from the shapes' faces, and layer masks, trigger settings, disabled colliders and stale
 * handles decide what a query may return. Strip meshes and a sloped heightfield make the right
 * triangle or height computable from the ray's position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace hb {
namespace {

constexpr float kEps = 1e-3f;

// Leaves the body at its default, so these boxes are static. The sizes are half extents: a value
// of 1 gives a box 2 wide.
ColliderDesc Box(glm::vec3 position, glm::vec3 halfExtents, int layer = 0) {
  ColliderDesc d;
  d.shape = BoxShape{halfExtents};
  d.position = position;
  d.layer = layer;
  return d;
}

// The direction need not have unit length; the distance is in world units along the normalised
// direction.
struct RayCase {
  const char* name;
  glm::vec3 origin, direction;
  float distance;
  glm::vec3 normal;
};

TEST(PhysicsRaycast, DistanceAndNormalOnABox) {
  PhysicsWorld world;
  int tag = 0;
  // Three different half extents, so mixing up axes would change the distances: the faces lie at x
  // = 1, y = -2 and z = -3 for the rays below.
  ColliderDesc d = Box({0, 0, 0}, {1, 2, 3});
  d.owner = &tag;
  ColliderHandle box = world.CreateCollider(d);
  ASSERT_TRUE(box);

  const RayCase cases[] = {
      {"from +x", {10, 0.5f, 0.5f}, {-1, 0, 0}, 9, {1, 0, 0}},
      {"from below, unnormalised", {0.2f, -7, 0}, {0, 4, 0}, 5, {0, -1, 0}},
      {"from -z", {0, 0, -4}, {0, 0, 1}, 1, {0, 0, -1}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    // For the ray from below, the face is 5 units away. The direction has length 4, so a distance
    // left in multiples of it would come out as 1.25.
    auto hit = world.Raycast(c.origin, c.direction, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.distance, kEps);
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0, kEps);
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)), 0, kEps);
    EXPECT_EQ(hit->collider, box);
    EXPECT_EQ(hit->owner, &tag);
    // Only mesh hits carry a triangle number; other shapes report -1.
    EXPECT_EQ(hit->triangleIndex, -1);
  }

  // The face is 9 units away, just beyond this ray's length.
  EXPECT_FALSE(world.Raycast({10, 0, 0}, {-1, 0, 0}, 8.9f)) << "too short";
  EXPECT_FALSE(world.Raycast({10, 0, 0}, {1, 0, 0}, 100)) << "pointing away";
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {1, 0, 0}, 100)) << "starts inside";
  EXPECT_FALSE(world.Raycast({10, 0, 0}, {0, 0, 0}, 100)) << "no direction";
  EXPECT_FALSE(world.Raycast({10, 0, 0}, {-1, 0, 0}, std::nanf(""))) << "no length";
}

TEST(PhysicsRaycast, RotatedAndOffsetShapes) {
  PhysicsWorld world;
  ColliderDesc d = Box({0, 0, 0}, {1, 1, 1});
  // The offset is in the collider's own space and turns with it: 90 degrees about y carries +z
  // onto +x. The box then spans x from 1 to 3, and a ray from x = 10 meets it after 7.
  d.centre = {0, 0, 2};
  d.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // centre ends up at +x 2
  world.CreateCollider(d);
  auto hit = world.Raycast({10, 0, 0}, {-1, 0, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7, kEps);

  ColliderDesc s;
  s.shape = SphereShape{0.5f};
  s.position = {0, 5, 0};
  world.CreateCollider(s);
  ColliderDesc c;
  c.shape = CapsuleShape{0.5f, 3.0f};
  c.position = {0, 0, -5};
  world.CreateCollider(c);
  // The sphere's top is at 5.5, giving 10 - 5.5 = 4.5. The rotated box starts at x = 1 and is out
  // of this ray's way.
  hit = world.Raycast({0, 10, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, kEps);
  hit = world.Raycast({0, 10, -5}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  // A total height of 3 puts the top at 1.5. Caps added on top of that height would raise it to 2
  // and shorten the distance to 8.
  EXPECT_NEAR(hit->distance, 8.5f, kEps) << "capsule height includes the caps";
}

// The walkers' ground check casts from just above the feet, inside their own
// capsule: the ray must pass out of it and find the floor.
TEST(PhysicsRaycast, RaysStartingInsideAShapeIgnoreIt) {
  PhysicsWorld world;
  ColliderHandle floor = world.CreateCollider(Box({0, -0.5f, 0}, {10, 0.5f, 10}));
  ColliderDesc capsule;
  capsule.shape = CapsuleShape{0.5f, 2};
  // Raised by the offset and the position, the capsule spans y from 0.05 to 2.05.
  capsule.centre = {0, 1, 0};
  capsule.position = {0, 0.05f, 0};
  capsule.body.type = BodyType::Kinematic;
  world.CreateCollider(capsule);
  ColliderDesc sphere;
  sphere.shape = SphereShape{1};
  // This sphere reaches from -0.5 to 1.5, so it sticks through the floor and also encloses its
  // ray's origin.
  sphere.position = {5, 0.5f, 0};
  world.CreateCollider(sphere);

  // The origins lie in the capsule's lower cap, in its upper cap and in the sphere. The floor's
  // top is at y = 0, so each expected distance equals the origin's height.
  for (glm::vec3 origin : {glm::vec3(0, 0.15f, 0), glm::vec3(0, 1.8f, 0), glm::vec3(5, 0.2f, 0)}) {
    SCOPED_TRACE(origin.x + origin.y);
    auto hit = world.Raycast(origin, {0, -1, 0}, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, floor);
    EXPECT_NEAR(hit->distance, origin.y, 1e-3f);
  }
  // From outside the capsule, it is what the ray meets first.
  auto hit = world.Raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5 - 2.05f, 1e-3f);
}

// Three sub-meshes of 4, 6 and 2 triangles, laid side by side along x: each
// triangle is its own unit-wide strip so a ray finds it by position.
MeshShape StripMesh(const std::vector<int>& trianglesPerSubMesh) {
  // Appends sub-mesh after sub-mesh to shared vertex and index lists. The strip counter runs on
  // across sub-meshes, so strip n is also triangle n of the whole mesh.
  MeshShape m;
  int strip = 0;
  for (int count : trianglesPerSubMesh) {
    // The range starts where the index list ends now; its count is filled in once the triangles
    // have been added.
    SubMeshRange r{static_cast<uint32_t>(m.indices.size()), 0};
    for (int t = 0; t < count; ++t, ++strip) {
      // Triangles share no vertices, so each one's indices start at the current vertex count.
      auto base = static_cast<uint32_t>(m.vertices.size());
      float x = static_cast<float>(strip);
      // This vertex order makes the triangle face up, towards +y. It narrows from z = -1..1 at x
      // to a point at x + 1, so a ray at x + 0.25 and z = 0 is well inside.
      m.vertices.push_back({x, 0, -1});
      m.vertices.push_back({x, 0, 1});
      m.vertices.push_back({x + 1, 0, 0});
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    r.indexCount = static_cast<uint32_t>(m.indices.size()) - r.indexStart;
    m.subMeshes.push_back(r);
  }
  return m;
}

TEST(PhysicsRaycast, TriangleIndexAcrossSubMeshes) {
  PhysicsWorld world;
  ColliderDesc d;
  // Global numbers are 0 to 3, 4 to 9 and 10 to 11. The probes below take the first and last
  // triangle of each sub-mesh, where an offset error would show.
  d.shape = StripMesh({4, 6, 2});
  d.position = {0, 1, 0};
  ColliderHandle mesh = world.CreateCollider(d);
  ASSERT_TRUE(mesh);

  for (int triangle : {0, 3, 4, 9, 10, 11}) {
    SCOPED_TRACE(triangle);
    auto hit = world.Raycast({triangle + 0.25f, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->triangleIndex, triangle);
    EXPECT_EQ(hit->collider, mesh);
    EXPECT_NEAR(hit->distance, 4, kEps);
    EXPECT_NEAR(hit->normal.y, 1, kEps);
  }
  // Both faces block: a ray from below hits too, its normal facing back down.
  auto below = world.Raycast({5.25f, -5, 0}, {0, 1, 0}, 10);
  ASSERT_TRUE(below);
  EXPECT_EQ(below->triangleIndex, 5);
  EXPECT_NEAR(below->normal.y, -1, kEps);
}

TEST(PhysicsRaycast, MeshWithoutSubMeshesAndBadMeshes) {
  PhysicsWorld world;
  MeshShape m = StripMesh({3});
  // Without ranges, the whole index list counts as one mesh, so the numbering still starts at 0.
  m.subMeshes.clear();
  ColliderDesc d;
  d.shape = m;
  ASSERT_TRUE(world.CreateCollider(d));
  auto hit = world.Raycast({2.25f, 1, 0}, {0, -1, 0}, 2);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->triangleIndex, 2);

  MeshShape badIndex = StripMesh({2});
  // Two strips have 6 vertices and 6 indices, so index 99 and, below, a range of 60 indices both
  // point past the end.
  badIndex.indices[4] = 99;
  MeshShape badRange = StripMesh({2});
  badRange.subMeshes[0].indexCount = 60;
  MeshShape empty;
  MeshShape nanVertex = StripMesh({1});
  nanVertex.vertices[0].x = std::nanf("");
  for (const MeshShape* bad : {&badIndex, &badRange, &empty, &nanVertex}) {
    d.shape = *bad;
    EXPECT_FALSE(world.CreateCollider(d));
  }
  // A refused description returns a false handle and leaves no collider behind; only the good mesh
  // counts.
  EXPECT_EQ(world.colliderCount(), 1u);
}

TEST(PhysicsRaycast, LayerMasksSkipToTheNextHit) {
  PhysicsWorld world;
  // Front faces along +z are at 0.9 for the trigger, 1.5 for the ignored box, 4.5 for the near box
  // and 9.5 for the far box, so the mask alone decides which one a ray meets first.
  ColliderHandle nearBox = world.CreateCollider(Box({0, 0, 5}, {1, 1, 0.5f}, 5));
  ColliderHandle farBox = world.CreateCollider(Box({0, 0, 10}, {1, 1, 0.5f}, 0));
  ColliderHandle ignored = world.CreateCollider(Box({0, 0, 2}, {1, 1, 0.5f}, physics::kIgnoreRaycastLayer));
  ColliderDesc t = Box({0, 0, 1}, {1, 1, 0.1f});
  t.isTrigger = true;
  ColliderHandle trigger = world.CreateCollider(t);

  auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, nearBox) << "default mask skips the ignore-ray-cast layer and triggers";

  // An explicit mask replaces the default one, so the ignore-ray-cast layer counts again. The
  // trigger in front is still skipped, because triggers are chosen by a separate argument.
  hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, ~physics::LayerBit(5));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ignored);

  // The trigger and the far box share layer 0; with triggers left out, the far box remains.
  hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, physics::LayerBit(0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, farBox);
  EXPECT_NEAR(hit->distance, 9.5f, kEps);

  hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers, QueryTriggers::Collide);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, trigger);

  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, physics::LayerBit(7)));

  std::vector<RayHit> all;
  // The hits come back nearest first, although the near box was created before the ignored one.
  // Triggers are left out here too.
  world.RaycastAll({0, 0, 0}, {0, 0, 1}, 100, physics::kAllLayers, all);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, ignored);
  EXPECT_EQ(all[1].collider, nearBox);
  EXPECT_EQ(all[2].collider, farBox);
}

TEST(PhysicsRaycast, DisabledAndDestroyedCollidersAreGone) {
  PhysicsWorld world;
  ColliderHandle a = world.CreateCollider(Box({0, 0, 5}, {1, 1, 1}));
  world.SetEnabled(a, false);
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100));
  world.SetEnabled(a, true);
  EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100));

  world.DestroyCollider(a);
  EXPECT_FALSE(world.IsValid(a));
  EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100));
  // The slot is reused, but the old handle stays dead.
  ColliderHandle b = world.CreateCollider(Box({0, 0, 5}, {1, 1, 1}));
  // Both handles name the same slot, so validity cannot rest on the index alone.
  EXPECT_EQ(b.index, a.index);
  EXPECT_FALSE(world.IsValid(a));
  // A call through the dead handle must not switch off the slot's new occupant.
  world.SetEnabled(a, false);
  EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100));
}

TEST(PhysicsRaycast, MovedStaticColliderIsFoundAtItsNewPlace) {
  PhysicsWorld world;
  ColliderHandle a = world.CreateCollider(Box({0, 0, 5}, {1, 1, 1}));
  // No Step follows, so the ray must find the new pose straight away: the box's front face is now
  // at z = 19.
  world.SetTransform(a, {0, 0, 20}, glm::quat(1, 0, 0, 0));
  auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 19, kEps);
}

TEST(PhysicsRaycast, HeightfieldHeight) {
  PhysicsWorld world;
  // 3 × 3 samples over 10 × 20 units, rising along x: 0, 0.5, 1 of 8 units.
  HeightfieldShape field;
  field.samplesX = 3;
  field.samplesZ = 3;
  // Samples run along x first, then z: each group of three is one row at constant z.
  field.heights = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
  field.size = {10, 20};
  field.maxHeight = 8;
  ColliderDesc d;
  d.shape = field;
  // The position is the grid's low corner, not its middle, so the field covers x from 100 to 110
  // and z from 50 to 70.
  d.position = {100, -2, 50};
  ColliderHandle terrain = world.CreateCollider(d);
  ASSERT_TRUE(terrain);

  struct Probe {
    float x, z, height;
  };
  // Heights are 8 * x / 10, whatever z is: x = 2.5 gives 2 and x = 9.9 gives 7.92.
  for (Probe p : {Probe{0.1f, 0.1f, 0.08f}, Probe{5, 10, 4}, Probe{2.5f, 3, 2}, Probe{7.5f, 19, 6}, Probe{9.9f, 19.9f, 7.92f}}) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.z);
    auto hit = world.Raycast({100 + p.x, 50, 50 + p.z}, {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, -2 + p.height, 1e-2f);
    EXPECT_EQ(hit->collider, terrain);
    EXPECT_EQ(hit->triangleIndex, -1);
  }
  auto slope = world.Raycast({105, 50, 60}, {0, -1, 0}, 100);
  ASSERT_TRUE(slope);
  // A surface rising 0.8 per unit has the normal (-0.8, 1, 0) divided by its length, sqrt(0.64 +
  // 1).
  EXPECT_NEAR(slope->normal.x, -0.8f / std::sqrt(1.64f), 1e-2f) << "rises 0.8 per unit of x";
  EXPECT_FALSE(world.Raycast({99, 50, 60}, {0, -1, 0}, 100)) << "outside the grid";

  HeightfieldShape bad = field;
  // Eight heights cannot fill a 3 by 3 grid.
  bad.heights.pop_back();
  d.shape = bad;
  EXPECT_FALSE(world.CreateCollider(d));
  bad = field;
  bad.samplesX = 1;
  // The number of heights now matches 1 by 3, so only the single sample along x can be the reason
  // for the refusal.
  bad.heights.resize(3);
  d.shape = bad;
  EXPECT_FALSE(world.CreateCollider(d));
}

TEST(PhysicsOverlap, SphereFindsTouchingColliders) {
  PhysicsWorld world;
  ColliderHandle a = world.CreateCollider(Box({0, 0, 0}, {1, 1, 1}));
  ColliderHandle b = world.CreateCollider(Box({3, 0, 0}, {1, 1, 1}, 4));
  world.CreateCollider(Box({10, 0, 0}, {1, 1, 1}));
  std::vector<ColliderHandle> found;
  // The boxes end at x = 1 and begin at x = 2, each 0.5 from the centre at 1.5: a radius of 0.6
  // reaches both and 0.4 reaches neither.
  world.OverlapSphere({1.5f, 0, 0}, 0.6f, physics::kAllLayers, found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NE(std::find(found.begin(), found.end(), a), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), b), found.end());
  // The same vector is passed again and holds one entry afterwards, so a query replaces its
  // contents instead of appending.
  world.OverlapSphere({1.5f, 0, 0}, 0.6f, ~physics::LayerBit(4), found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], a);
  world.OverlapSphere({1.5f, 0, 0}, 0.4f, physics::kAllLayers, found);
  EXPECT_TRUE(found.empty());
  world.OverlapSphere({0, 0, 0}, 0.1f, physics::kAllLayers, found);
  EXPECT_EQ(found.size(), 1u) << "inside a box counts";
}

TEST(PhysicsWorldInput, UnusableShapesAreRefused) {
  PhysicsWorld world;
  ColliderDesc d = Box({0, 0, 0}, {std::nanf(""), 1, 1});
  EXPECT_FALSE(world.CreateCollider(d));
  // HUGE_VALF is infinity, which is refused in a position just as NaN is in a size.
  d = Box({HUGE_VALF, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(world.CreateCollider(d));
  ColliderDesc s;
  s.shape = SphereShape{std::nanf("")};
  EXPECT_FALSE(world.CreateCollider(s));
  EXPECT_EQ(world.colliderCount(), 0u);

  // Degenerate but finite sizes still make a working collider.
  d = Box({0, 0, 5}, {-1, 0, 1});
  ColliderHandle flat = world.CreateCollider(d);
  ASSERT_TRUE(flat);
  auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4, kEps);

  // A dynamic body with no usable mass still simulates.
  ColliderDesc body;
  body.shape = SphereShape{0.5f};
  body.body = {BodyType::Dynamic, -3.0f};
  body.position = {20, 10, 0};
  ColliderHandle ball = world.CreateCollider(body);
  // Ten steps, or 0.2 s, are enough to see it fall; a division by an unusable mass would show up
  // as a position that is not finite.
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  EXPECT_LT(world.Position(ball).y, 10);
  EXPECT_TRUE(std::isfinite(world.Position(ball).y));
}

}  // namespace
}  // namespace hb
