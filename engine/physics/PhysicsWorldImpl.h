// Internals of PhysicsWorld shared by its source files. Not for use outside
// engine/physics.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace hb {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Mesh, Heightfield };

// What a step or a move reads comes first, in the slot's first two cache
// lines; the shape data behind it is read only when the shape is built.
struct alignas(64) ColliderSlot {
  uint32_t generation = 1;
  bool used = false;
  ShapeKind kind = ShapeKind::Box;
  bool inWorld = false;
  bool movedMark = false;  // listed in movedStatics
  bool trigger = false;
  bool enabled = true;
  BodyDesc body;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody unless static
  glm::vec3 centre{0.0f};
  glm::vec3 shapeOffset{0.0f};  // where the Bullet shape's origin sits in the collider
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The step at which the pose above was last where the body is: a dynamic
  // body moves on with the next step.
  uint64_t poseStep = 0;
  int layer = 0;
  uint32_t group = 0;
  void* owner = nullptr;

  // For the "ray starts inside" test and capsule motion.
  glm::vec3 halfExtents{0.0f};
  float radius = 0.0f;
  float halfSegment = 0.0f;

  // Velocities the solver sees this step, for collision reports.
  glm::vec3 incomingLinear{0.0f};
  glm::vec3 incomingAngular{0.0f};

  std::unique_ptr<btCollisionShape> shape;
  // Mesh and heightfield data that the shape points into.
  std::vector<float> vertexData;
  std::vector<int> indexData;
  std::vector<float> heightData;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
  std::vector<int> partFirstTriangle;  // mesh part → index of its first triangle

  // What the object really is, even while `body` is being changed.
  btRigidBody* rigid() const { return object ? btRigidBody::upcast(object.get()) : nullptr; }
  bool dynamic() const { return body.type == BodyType::Dynamic; }
};

// A touching or overlapping pair, a < b by slot.
struct PairState {
  uint64_t key = 0;
  ColliderHandle a, b;
  void* ownerA = nullptr;
  void* ownerB = nullptr;
  bool trigger = false;
  const btPersistentManifold* manifold = nullptr;  // valid during the step that found it
  bool swapped = false;                            // manifold body0 is b
};

class LayerFilter;

// Bullet's world walks every object on each step: to refresh bounds, to
// remember where kinematic bodies were, and twice to sort bodies into
// islands. Colliders placed by the game refresh their bounds when placed, and
// static and kinematic objects never join an island (they keep the marks
// given when they enter the world), so a step walks only the simulated and
// the kinematic bodies.
class IslandSorter : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;
  void Add(btCollisionObject* o) { simulated_.push_back(o); }
  void Remove(btCollisionObject* o) { std::erase(simulated_, o); }
  bool empty() const { return simulated_.empty(); }

 private:
  std::vector<btCollisionObject*> simulated_;  // in the world's order at each step
};

class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
               btCollisionConfiguration* config);
  void updateAabbs() override;
  // Every object entering or leaving the world passes here.
  void Entered(btCollisionObject* o);
  void Left(btCollisionObject* o);
  // No simulated body: nothing can rest against a moved static.
  bool Simulates() const { return !islands_.empty(); }

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  IslandSorter islands_;
  std::vector<btRigidBody*> kinematics_;
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<SteppedWorld> world;
  std::unique_ptr<LayerFilter> filter;

  std::vector<ColliderSlot> slots;
  std::vector<uint32_t> freeSlots;
  size_t liveCount = 0;
  std::array<uint32_t, physics::kLayerCount> layerMatrix;

  // Statics moved since the last step wake for that one step, so that
  // resting bodies near them are tested again (only while there are any).
  std::vector<uint32_t> movedStatics;
  uint64_t steps = 0;  // taken so far

  std::vector<PairState> previousPairs;
  std::vector<PairState> currentPairs;
  std::vector<ContactEvent> events;

  // Reused by OverlapSphere.
  std::unique_ptr<btSphereShape> querySphere;
  std::unique_ptr<btCollisionObject> queryObject;

  ColliderSlot* Find(ColliderHandle h);
  const ColliderSlot* Find(ColliderHandle h) const;
  ColliderHandle HandleOf(uint32_t slot) const { return {slot + 1, slots[slot].generation}; }
  const ColliderSlot* SlotOf(const btCollisionObject* o) const;

  bool Collide(int a, int b) const { return (layerMatrix[a & 31] >> (b & 31)) & 1u; }
  bool PairWanted(const ColliderSlot& a, const ColliderSlot& b) const;

  btTransform ObjectTransform(const ColliderSlot& s) const;
  void BuildObject(uint32_t slot);
  void AddToWorld(uint32_t slot);
  void RemoveFromWorld(uint32_t slot);
  void Refilter(uint32_t slot);
  void MarkStaticMoved(uint32_t slot);
  // Moves the collider (its rotation already a unit one).
  void Place(uint32_t slot, const glm::vec3& position, const glm::quat& unitRotation);

  void SnapshotIncomingVelocities(float dt);
  void CollectPairs();
  void EmitEvents();
  void FillContact(const PairState& p, ContactEvent& e) const;

  // Origin inside a convex collider: rays and sweeps starting there skip it.
  bool Contains(const ColliderSlot& s, const btVector3& point) const;
};

}  // namespace hb
