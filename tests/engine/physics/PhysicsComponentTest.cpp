#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestEngine.h"

namespace hb {

// Writes down every contact callback of its object; with `disableOnEnter`
// it switches off the collider that entered, as pickups do.
class ContactProbe : public Component {
  HB_COMPONENT(ContactProbe)
 public:
  bool disableOnEnter = false;
  std::vector<std::string> seen;
  Collision lastCollision;
  void OnTriggerEnter(Collider& o) override {
    seen.push_back("enter " + o.gameObject()->name());
    // Done inside the callback, so the contacts change while the engine is still reporting the
    // ones from this step.
    if (disableOnEnter) o.SetEnabled(false);
  }
  void OnTriggerStay(Collider& o) override { seen.push_back("stay " + o.gameObject()->name()); }
  void OnTriggerExit(Collider& o) override { seen.push_back("exit " + o.gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override {
    seen.push_back("hit " + c.gameObject->name());
    // A copy, so tests can read the details after the frame in which the callback ran.
    lastCollision = c;
  }
  // Empties the log as it returns it, so each call covers just the events since the previous one.
  // A bare `Take()` therefore clears the log before the part under test.
  std::vector<std::string> Take() { return std::exchange(seen, {}); }
};
HB_REGISTER_EAGER(ContactProbe) { t.Field("disableOnEnter", &ContactProbe::disableOnEnter); }

namespace {

using test::TestEngine;
using Lines = std::vector<std::string>;

constexpr double kStep = 0.02;  // one fixed step per frame

// A trigger zone, and a walker with a character motor standing outside it.
const char* kZoneScene = R"({"objects": [
  {"name": "Zone", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "BoxCollider", "fields": {"size": [4, 2, 4], "isTrigger": true}},
                  {"type": "ContactProbe"}]},
  {"name": "Walker", "tag": "Player", "transform": {"position": [-10, 0, 0]},
   "components": [{"type": "CharacterMotor"}, {"type": "ContactProbe", "enabled": false}]}
]})";

// Loads the zone scene and keeps pointers to both probes. The walker pointer dangles once a test
// destroys that object, so nothing may use it afterwards.
struct ZoneFixture {
  TestEngine t;
  ContactProbe* zone = nullptr;
  ContactProbe* walker = nullptr;
  GameObject* walkerObject = nullptr;

  ZoneFixture() {
    // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
    // does not allow them to do.
    EXPECT_TRUE(t.Load(kZoneScene));
    zone = t.Get<ContactProbe>("/Zone");
    walker = t.Get<ContactProbe>("/Walker");
    walkerObject = t.Find("/Walker");
    // A first step with the walker at x = -10, well outside the zone, which spans -2 to 2; the
    // logs are still empty after it.
    t.Frame(kStep);
  }
  // Moves the walker and runs one step, so the contacts of the new place are already in the logs
  // on return.
  void Place(float x) {
    walkerObject->transform()->SetPosition({x, 0, 0});
    t.Frame(kStep);
  }
};

TEST(PhysicsComponents, TriggerCallbacksReachBothObjects) {
  ZoneFixture f;
  EXPECT_TRUE(f.zone->Take().empty());

  f.Place(-0.5f);  // colliders follow their objects at the next fixed step
  // The step that finds a new contact reports both enter and stay.
  EXPECT_EQ(f.zone->Take(), (Lines{"enter Walker", "stay Walker"}));
  EXPECT_EQ(f.walker->Take(), (Lines{"enter Zone", "stay Zone"})) << "a disabled component is told too";

  f.t.Frame(kStep);
  f.Place(0.5f);
  // Two steps passed, the extra frame and the one inside Place, so there are two stays. Moving
  // within the zone brings no new enter.
  EXPECT_EQ(f.zone->Take(), (Lines{"stay Walker", "stay Walker"}));
  EXPECT_EQ(f.walker->Take(), (Lines{"stay Zone", "stay Zone"}));

  f.Place(10);
  // The step that finds the walker gone reports exit without a last stay, and the next frame must
  // not repeat it.
  EXPECT_EQ(f.zone->Take(), (Lines{"exit Walker"}));
  EXPECT_EQ(f.walker->Take(), (Lines{"exit Zone"}));
  f.t.Frame(kStep);
  EXPECT_TRUE(f.zone->Take().empty());
}

TEST(PhysicsComponents, NoStepsWhileTimeStands) {
  ZoneFixture f;
  // With time scaled to 0 no fixed step runs, so the walker stands in the zone for six frames
  // unnoticed. The first step after time resumes finds it and reports an ordinary entry.
  f.t.engine().time().timeScale = 0;
  f.Place(0);
  f.t.Frames(5, kStep);
  EXPECT_TRUE(f.zone->Take().empty());
  f.t.engine().time().timeScale = 1;
  f.t.Frame(kStep);
  EXPECT_EQ(f.zone->Take(), (Lines{"enter Walker", "stay Walker"}));
}

TEST(PhysicsComponents, DestroyedVisitorLeavesAtOnce) {
  ZoneFixture f;
  f.Place(0);
  f.zone->Take();
  f.t.world().Destroy(f.walkerObject);
  f.t.Frame(kStep);  // the destroy happens at the end of this frame
  // The step runs while the walker still exists, hence the stay; its removal at the end of the
  // same frame then sends the exit without waiting for another step.
  EXPECT_EQ(f.zone->Take(), (Lines{"stay Walker", "exit Walker"}));
  f.t.Frames(3, kStep);
  EXPECT_TRUE(f.zone->Take().empty());
}

TEST(PhysicsComponents, DeactivatedZoneTellsOnlyTheVisitor) {
  ZoneFixture f;
  f.Place(0);
  f.zone->Take();
  f.walker->Take();
  // Both sides lose the contact, but only the active one is told.
  f.t.Find("/Zone")->SetActive(false);
  f.t.Frame(kStep);
  EXPECT_TRUE(f.zone->Take().empty()) << "an inactive object hears nothing";
  EXPECT_EQ(f.walker->Take(), (Lines{"exit Zone"}));
  f.t.Find("/Zone")->SetActive(true);
  f.t.Frame(kStep);
  // Coming back counts as a new entry, and the exit missed while inactive is not delivered late.
  EXPECT_EQ(f.zone->Take(), (Lines{"enter Walker", "stay Walker"}));
}

TEST(PhysicsComponents, PickupSwitchedOffOnEntryCountsOnce) {
  TestEngine t;
  // Two parts of the player reach the wood in the same step.
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Wood", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "isTrigger": true}}]},
    {"name": "Player", "transform": {"position": [-10, 0, 0]},
     "components": [{"type": "CharacterMotor"},
                    {"type": "SphereCollider", "fields": {"center": [0.5, 1.5, 0], "radius": 0.3}},
                    {"type": "ContactProbe", "fields": {"disableOnEnter": true}}]}
  ]})"));
  auto* player = t.Get<ContactProbe>("/Player");
  t.Frame(kStep);
  // Puts both the motor and the sphere, now centred at (0, 1.5, 0), inside the wood, which spans
  // -1 to 1 in x.
  t.Find("/Player")->transform()->SetPosition({-0.5f, 0, 0});
  t.Frames(3, kStep);
  // The first enter switches the wood off, so the second part must not report another one. The
  // exit closes the contact without a stay between them, though three frames have run.
  EXPECT_EQ(player->Take(), (Lines{"enter Wood", "exit Wood"}));
  EXPECT_FALSE(t.Get<BoxCollider>("/Wood")->enabled());
}

TEST(PhysicsComponents, MotorWalksIntoTheZoneAndAgainstWalls) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
    {"name": "Wall", "transform": {"position": [6, 2, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [1, 4, 20]}}]},
    {"name": "Zone", "transform": {"position": [3, 1, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 4], "isTrigger": true}},
                    {"type": "ContactProbe"}]},
    {"name": "Walker", "transform": {"position": [0, 0.02, 0]}, "components": [{"type": "CharacterMotor"}]}
  ]})"));
  auto* motor = t.Get<CharacterMotor>("/Walker");
  auto* zone = t.Get<ContactProbe>("/Zone");
  t.Frame(kStep);
  for (int i = 0; i < 20; ++i) {
    // Twenty moves of 0.5 ask for 10 units, but the wall face is at 5.5, and the walker is
    // expected to stop at 5.0. On the way it crosses the whole zone, from 2.5 to 3.5.
    motor->Move({0.5f, -0.1f, 0});
    t.Frame(kStep);
  }
  // The motor keeps the outcome of its latest Move, so these describe the final push against the
  // wall while standing on the floor.
  EXPECT_TRUE(motor->isGrounded);
  EXPECT_TRUE(motor->collisionFlags & kCollidedSides);
  EXPECT_TRUE(motor->collisionFlags & kCollidedBelow);
  EXPECT_NEAR(t.Find("/Walker")->transform()->position().x, 5.0f, 0.05f) << "stopped by the wall";
  Lines seen = zone->Take();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "enter Walker");
  EXPECT_EQ(seen.back(), "exit Walker");
  // With enter first, exit last and a single enter, the passage was one unbroken contact, with no
  // flicker between steps.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "enter Walker"), 1);
}

// The character's own parts neither block its motor nor push each other,
// and a zone sees the part that walks in.
TEST(PhysicsComponents, PartsOfACharacterRideAlong) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
    {"name": "Zone", "transform": {"position": [5, 1, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 4], "isTrigger": true}},
                    {"type": "ContactProbe"}]},
    {"name": "Horse", "transform": {"position": [0, 0.02, 0]},
     "components": [{"type": "CharacterMotor"}],
     "children": [{"name": "Body", "transform": {"position": [1.5, 1, 0]},
                   "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 1]}}]}]},
    {"name": "Crate", "transform": {"position": [20, 0.5, 0]},
     "components": [{"type": "BoxCollider"}, {"type": "SphereCollider", "fields": {"radius": 0.6}},
                    {"type": "Rigidbody"}]}
  ]})"));
  auto* motor = t.Get<CharacterMotor>("/Horse");
  t.Frame(kStep);
  for (int i = 0; i < 8; ++i) {
    // Move returns the same kind of flags at once. The Body box juts out ahead of the motor, from
    // 0.5 to 2.5 along x, so it would be hit from the side if it counted as an obstacle.
    EXPECT_FALSE(motor->Move({0.5f, -0.1f, 0}) & kCollidedSides);
    t.Frame(kStep);
  }
  // Eight moves of 0.5 give exactly 4; the tight tolerance shows that nothing slowed the horse.
  EXPECT_NEAR(t.Find("/Horse")->transform()->position().x, 4.0f, 1e-3f);
  Lines seen = t.Get<ContactProbe>("/Zone")->Take();
  ASSERT_FALSE(seen.empty());
  // Body's front is 2.5 ahead of the horse, so it reaches the zone edge at 4.5 when the horse is
  // at 2, long before the motor itself gets there.
  EXPECT_EQ(seen.front(), "enter Body");

  // Fifty more steps give the overlapping box and sphere time to drive the crate away if they
  // pushed on each other.
  t.Frames(50, kStep);
  EXPECT_NEAR(t.Find("/Crate")->transform()->position().y, 0.5f, 0.05f) << "its two colliders do not fight";
  EXPECT_NEAR(t.Find("/Crate")->transform()->position().x, 20.0f, 0.05f);
}

TEST(PhysicsComponents, FallingBodyHitsTheFloorAndMovesItsObject) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Floor", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}, {"type": "ContactProbe"}]},
    {"name": "Ball", "transform": {"position": [0, 3.5, 0]},
     "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "fields": {"mass": 2}},
                    {"type": "ContactProbe"}]}
  ]})"));
  auto* floor = t.Get<ContactProbe>("/Floor");
  auto* ball = t.Get<ContactProbe>("/Ball");
  // Two seconds of steps. The fall takes about 0.8 s, and the rest is time at rest, in which no
  // second hit may be reported.
  t.Frames(100, kStep);
  EXPECT_NEAR(t.Find("/Ball")->transform()->position().y, 0.5f, 0.02f);
  ASSERT_EQ(ball->Take(), (Lines{"hit Floor"}));
  ASSERT_EQ(floor->Take(), (Lines{"hit Ball"}));
  // The centre falls from 3.5 to 0.5, so the drop is 3 and the speed at impact is sqrt(2 * 9.81 *
  // 3), about 7.67. The tolerance of 0.25 covers one step of gravity, 9.81 * 0.02 or about 0.2.
  float impact = std::sqrt(2 * 9.81f * 3.0f);
  EXPECT_NEAR(glm::length(ball->lastCollision.relativeVelocity), impact, 0.25f);
  // Relative velocity is the other object's minus one's own: the ball sees 0 - (-7.67), upwards,
  // and the floor sees the opposite sign.
  EXPECT_GT(ball->lastCollision.relativeVelocity.y, 0) << "the floor comes up at the ball";
  EXPECT_LT(floor->lastCollision.relativeVelocity.y, 0);
  EXPECT_NEAR(ball->lastCollision.contact.normal.y, 1, 1e-3f);
  // `rigidbody` belongs to the other object in the contact, so the ball gets null from a floor
  // that has none.
  EXPECT_EQ(floor->lastCollision.rigidbody, t.Get<Rigidbody>("/Ball"));
  EXPECT_EQ(ball->lastCollision.rigidbody, nullptr);

  // Switched off and on again where it came to rest, it stays there.
  GameObject* ballObject = t.Find("/Ball");
  auto* ballCollider = t.Get<SphereCollider>("/Ball");
  ballCollider->SetEnabled(false);
  t.Frame(kStep);
  ballCollider->SetEnabled(true);
  t.Frames(2, kStep);
  EXPECT_NEAR(ballObject->transform()->position().y, 0.5f, 0.02f);

  // Thrown up again by code, then held in place once kinematic.
  auto* body = t.Get<Rigidbody>("/Ball");
  body->SetVelocity({0, 5, 0});
  // In 0.2 s the throw gains 5 * 0.2 - 0.5 * 9.81 * 0.04, about 0.8, which puts the ball near 1.3.
  t.Frames(10, kStep);
  float y = t.Find("/Ball")->transform()->position().y;
  EXPECT_GT(y, 1.0f);
  body->isKinematic = true;
  t.Frames(10, kStep);
  // The ball is still rising at about 3 units per second when the field is set, so a little travel
  // is allowed here. From then on it must not move at all, which the exact comparison below
  // demands.
  EXPECT_NEAR(t.Find("/Ball")->transform()->position().y, y, 0.15f);
  float held = t.Find("/Ball")->transform()->position().y;
  t.Frames(10, kStep);
  EXPECT_EQ(t.Find("/Ball")->transform()->position().y, held);
}

TEST(PhysicsComponents, RaycastSeesCollidersWhereTheirObjectsAre) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Crate", "layer": 8, "transform": {"position": [0, 0, 10], "scale": [2, 2, 2]},
     "components": [{"type": "BoxCollider"}]},
    {"name": "Zone", "transform": {"position": [0, 0, 5]},
     "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]}
  ]})"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject, t.Find("/Crate"));
  EXPECT_EQ(hit.collider, t.Get<BoxCollider>("/Crate"));
  // The unit box is doubled by the object's scale, so its near face is at 10 - 1 = 9. The zone at
  // z = 5 is nearer but is passed over, since triggers are ignored by default.
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f) << "size scales with the object";
  // The mask has every bit but that of layer 8, the crate's layer.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 8)));
  // Asking for triggers as well makes the zone the nearest hit.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.gameObject, t.Find("/Zone"));
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);

  t.Find("/Crate")->transform()->SetPosition({0, 0, 20});
  // A moved collider is brought to its new place by the step, so the frame has to come before the
  // query.
  t.Frame(kStep);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);

  t.Find("/Crate")->SetActive(false);
  // No frame is run here: deactivating an object takes its collider out of queries at once.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  std::vector<Collider*> near = Physics::OverlapSphere({0, 0, 5}, 1, Physics::AllLayers, QueryTriggers::Collide);
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0]->gameObject(), t.Find("/Zone"));
}

// World values are kept between reads: every change above an object must
// reach its cached values and its collider, reparenting included.
TEST(PhysicsComponents, MovingAnAncestorMovesTheCachedChildAndItsCollider) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Cart", "transform": {"position": [0, 0, 10]},
     "children": [{"name": "Arm", "transform": {"position": [1, 0, 0]},
                   "children": [{"name": "Crate", "transform": {"position": [0, 0, 2]},
                                 "components": [{"type": "BoxCollider"}]}]}]},
    {"name": "Shelf", "transform": {"position": [0, 0, 40], "scale": [2, 2, 2]}}
  ]})"));
  Transform* cart = t.Find("/Cart")->transform();
  Transform* arm = t.Find("/Cart/Arm")->transform();
  Transform* crate = t.Find("/Cart/Arm/Crate")->transform();
  // Reads the position in three ways before running a frame, so a stale cached value shows up
  // without help from a step. After the frame, a ray shot up from 5 below checks that the collider
  // has followed. A failed ASSERT leaves only this lambda, not the test.
  auto expectAt = [&](const Vector3& p, const char* when) {
    EXPECT_NEAR(glm::distance(crate->position(), p), 0.0f, 1e-4f) << when;
    EXPECT_NEAR(glm::distance(Vector3(crate->localToWorldMatrix()[3]), p), 0.0f, 1e-4f) << when;
    EXPECT_NEAR(glm::distance(crate->TransformPoint({0, 0, 0}), p), 0.0f, 1e-4f) << when;
    t.Frame(kStep);
    RaycastHit hit;
    Vector3 from = p - Vector3(0, 5, 0);
    ASSERT_TRUE(Physics::Raycast(from, {0, 1, 0}, hit)) << when;
    EXPECT_EQ(hit.transform, crate) << when;
  };
  // The offsets add up: (0, 0, 10) + (1, 0, 0) + (0, 0, 2).
  expectAt({1, 0, 12}, "as loaded");

  // The version has to differ after a change two levels up, so users of cached values can tell
  // they are out of date.
  uint32_t version = crate->worldVersion();
  cart->SetPosition({5, 0, 10});
  EXPECT_NE(crate->worldVersion(), version);
  expectAt({6, 0, 12}, "the grandparent moved");

  arm->SetLocalRotation(math::AngleAxis(90, math::kUp));
  // The arm stands at (6, 0, 10). A quarter turn about up swings the crate's offset from (0, 0, 2)
  // to (2, 0, 0).
  expectAt({8, 0, 10}, "the parent turned");
  EXPECT_NEAR(crate->eulerAngles().y, 90.0f, 1e-3f);

  cart->SetLocalScale({2, 2, 2});
  // Doubling the cart doubles both offsets below it: 5 + 2 * 1 + 2 * 2 = 11.
  expectAt({11, 0, 10}, "the grandparent grew");
  EXPECT_NEAR(crate->lossyScale().x, 2.0f, 1e-5f);

  // With false the local values are kept and the world place changes: 40 + 2 * 2 = 44. The scale
  // of 2 now comes from the shelf.
  crate->SetParent(t.Find("/Shelf")->transform(), false);
  expectAt({0, 0, 44}, "moved to another parent");
  EXPECT_NEAR(crate->lossyScale().x, 2.0f, 1e-5f);
  // Moving the old ancestor would drag the crate along if it were still linked to its former
  // parent.
  cart->SetPosition({-50, 0, 0});
  expectAt({0, 0, 44}, "its old ancestors no longer move it");
}

TEST(PhysicsComponents, MeshColliderHitNamesTheSubMesh) {
  TestEngine t;
  // Three sub-meshes of 4, 6 and 2 triangles; triangle k covers x in [k, k + 1].
  std::string vertices, submeshes;
  // Runs on across the sub-meshes, because they all index one shared vertex list. Triangle k owns
  // vertices 3k to 3k + 2.
  int k = 0;
  for (int count : {4, 6, 2}) {
    std::string sub;
    for (int i = 0; i < count; ++i, ++k) {
      vertices += (k ? "," : "") + std::string("[") + std::to_string(k) + ",0,-1],[" + std::to_string(k) +
                  ",0,1],[" + std::to_string(k + 1) + ",0,0]";
      sub += (i ? "," : "") + std::to_string(3 * k) + "," + std::to_string(3 * k + 1) + "," + std::to_string(3 * k + 2);
    }
    submeshes += (submeshes.empty() ? "[" : ",[") + sub + "]";
  }
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Ground", "components": [{"type": "MeshRenderer", "fields":
      {"mesh": {"vertices": [)" + vertices + R"(], "submeshes": [)" + submeshes + R"(]}}},
      {"type": "MeshCollider"}]}]})"));
  const Mesh* mesh = t.Find("/Ground")->GetComponent<MeshRenderer>()->mesh.get();
  ASSERT_NE(mesh, nullptr);
  struct Case {
    int triangle, subMesh;
  };
  // Triangles are numbered through the whole mesh: 0 to 3, 4 to 9, then 10 and 11. The cases sit
  // on both sides of each border, where an error of one would show.
  for (Case c : {Case{3, 0}, Case{4, 1}, Case{9, 1}, Case{10, 2}}) {
    RaycastHit hit;
    // At a quarter of the way along x and z = 0 the ray lands well inside the triangle, clear of
    // its neighbours.
    ASSERT_TRUE(Physics::Raycast({c.triangle + 0.25f, 1, 0}, {0, -1, 0}, hit, 2));
    EXPECT_EQ(hit.triangleIndex, c.triangle);
    EXPECT_EQ(mesh->SubMeshOfTriangle(hit.triangleIndex), c.subMesh);
  }
}

TEST(PhysicsComponents, TerrainHeightsSplatMapAndCollider) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Land", "transform": {"position": [-10, -1, -10], "rotation": [0, 45, 0]},
     "components": [{"type": "Terrain", "fields": {"terrainData": {
        "size": [20, 4, 20], "heightmapResolution": 3, "heights": [0, 0, 0,  0, 1, 0,  0, 0.5, 0],
        "splatPrototypes": ["textures/grass.png", "textures/sand.png", "textures/rock.png"],
        "alphamapWidth": 2, "alphamapHeight": 1, "alphamaps": [0.2, 0.5, 0.5,  0, 0, 0]}}},
      {"type": "TerrainCollider"}]}
  ]})"));
  Terrain* terrain = Terrain::activeTerrain();
  ASSERT_EQ(terrain, t.Get<Terrain>("/Land"));
  // Against the collider, on both halves of a cell whose corners differ.
  for (glm::vec2 xz : {glm::vec2(0, 0), glm::vec2(-3, -6), glm::vec2(-6, -3), glm::vec2(4, 7), glm::vec2(7, 4)}) {
    SCOPED_TRACE(testing::Message() << xz.x << "," << xz.y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({xz.x, 10, xz.y}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.gameObject, t.Find("/Land"));
    // SampleHeight leaves out the object's own height, so its y of -1 is added to compare with a
    // world point.
    EXPECT_NEAR(hit.point.y, -1 + terrain->SampleHeight({xz.x, 0, xz.y}), 1e-3f);
  }
  // The middle sample of 1 times the size of 4. It lies at the world origin only because the
  // terrain's 45 degree rotation is ignored.
  EXPECT_NEAR(terrain->SampleHeight({0, 0, 0}), 4, 1e-4f);

  const TerrainData& data = terrain->terrainData;
  // Three prototypes mean three weights per cell, stored together: cell 0 takes the first three
  // values and cell 1 the next. Coordinates off the map give an empty list, unlike a cell whose
  // weights are all 0.
  EXPECT_EQ(data.GetAlphamaps(0, 0), (std::vector<float>{0.2f, 0.5f, 0.5f}));
  EXPECT_EQ(data.GetAlphamaps(1, 0), (std::vector<float>{0, 0, 0}));
  EXPECT_TRUE(data.GetAlphamaps(2, 0).empty());
  EXPECT_TRUE(data.GetAlphamaps(0, -1).empty());
  EXPECT_EQ(data.splatPrototypes[1], "textures/sand.png");

  t.Find("/Land")->SetActive(false);
  // Deactivating the only terrain clears the active one, so callers have to expect null.
  EXPECT_EQ(Terrain::activeTerrain(), nullptr);
}

TEST(PhysicsComponents, ShortSplatMapIsSafe) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Land", "components": [{"type": "Terrain", "fields": {"terrainData": {
      "splatPrototypes": ["a", "b"], "alphamapWidth": 4, "alphamapHeight": 4, "alphamaps": [1, 0]}}}]}]})"));
  const TerrainData& data = t.Get<Terrain>("/Land")->terrainData;
  // A 4 by 4 map with two layers needs 32 values and has 2. Cell (0, 0) is complete, while cell
  // (3, 3) would start at (3 * 4 + 3) * 2 = 30, past the end, and comes back empty.
  EXPECT_EQ(data.GetAlphamaps(0, 0).size(), 2u);
  EXPECT_TRUE(data.GetAlphamaps(3, 3).empty());
  EXPECT_EQ(t.Get<Terrain>("/Land")->SampleHeight({5, 0, 5}), 0.0f) << "no heights: flat";
}

TEST(PhysicsComponents, ColliderShapeFollowsFieldChanges) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Crate", "transform": {"position": [0, 0, 10]},
      "components": [{"type": "BoxCollider"}]}]})"));
  auto* box = t.Get<BoxCollider>("/Crate");
  // Plain field writes with no setter to call; the next step notices the change and rebuilds the
  // shape. The near face is then at 10 + 1 - 3 = 8.
  box->size = {1, 1, 6};
  box->center = {0, 0, 1};
  t.Frame(kStep);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
  t.Find("/Crate")->SetLayer(physics::kIgnoreRaycastLayer);
  // A layer change reaches the queries through the step too, after which a default raycast passes
  // the crate by.
  t.Frame(kStep);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
}  // namespace hb
