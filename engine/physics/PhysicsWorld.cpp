/*
 * Keeps colliders in a table of slots behind handles of index and generation, and mirrors each in
 * a Bullet object. Creating one builds its shape, then the object, then adds it to the world;
 * later changes either edit that object and renew its broadphase pairs, or take it out, rebuild it
 * and put it back. Step runs Bullet once, gathers the touching pairs and compares them with those
 * of the step before to make the event list. Poses passed in and out are those of the owning
 * object, while Bullet's include the collider's centre and shape offset.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace hb {

namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const glm::vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
// A usable pose with its rotation made a unit one, or false.
bool UnitPose(const glm::vec3& position, const glm::quat& rotation, glm::quat& unit) {
  if (!Finite(position) || !Finite(glm::vec3(rotation.x, rotation.y, rotation.z)) || !Finite(rotation.w)) return false;
  // A quaternion this short has no usable direction, and dividing by its length would blow up.
  float len = glm::length(rotation);
  if (len < 1e-6f) return false;
  unit = rotation / len;
  return true;
}

// Bullet keeps a small rounding margin inside box shapes; it must stay well
// below the box's own size or the shape turns inside out.
constexpr float kMinSize = 1e-4f;
constexpr float kBoxMargin = 0.04f;

}  // namespace

// Pairs the broadphase keeps: layers that collide, and only pairs that can
// ever report or respond (static against static never does).
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // The body classes settle most pairs (static against static above all)
    // without looking at the colliders.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    // The class bits know nothing of layers or groups, so pairs that pass them are checked against
    // the slots.
    const ColliderSlot* a = impl_.SlotOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ColliderSlot* b = impl_.SlotOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    return a && b && impl_.PairWanted(*a, *b);
  }

 private:
  const PhysicsWorld::Impl& impl_;
};

namespace {

// Called before the solver touches any velocity, which is the last moment the speeds of an impact
// can be read. The world's user info holds the Impl, as set in its constructor.
void PreTick(btDynamicsWorld* world, btScalar dt) {
  static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo())->SnapshotIncomingVelocities(dt);
}

// Bullet takes a mass of 0 for an immovable body. Zero, negative and non-finite masses therefore
// become 1, and tiny ones rise to 1e-4.
float SaneMass(float m) { return std::isfinite(m) && m > 0.0f ? std::max(m, 1e-4f) : 1.0f; }

// Builds the Bullet shape of a collider; false when the data is unusable.
struct ShapeBuilder {
  // A slot outside the table, so a shape refused halfway leaves the live colliders as they were.
  ColliderSlot& s;

  bool operator()(const BoxShape& b) {
    if (!Finite(b.halfExtents)) return false;
    // A mirrored scale gives negative extents, which are folded to positive; a flat box gets a
    // thickness of kMinSize.
    glm::vec3 he = glm::max(glm::abs(b.halfExtents), glm::vec3(kMinSize));
    auto box = std::make_unique<btBoxShape>(ToBt(he));
    // A box with a smallest half extent of 1 gets the full margin of 0.04; one of 0.05 gets 0.01.
    box->setMargin(std::min(kBoxMargin, 0.2f * std::min({he.x, he.y, he.z})));
    s.kind = ShapeKind::Box;
    s.halfExtents = he;
    s.shape = std::move(box);
    return true;
  }
  bool operator()(const SphereShape& sp) {
    if (!Finite(sp.radius)) return false;
    s.kind = ShapeKind::Sphere;
    s.radius = std::max(std::abs(sp.radius), kMinSize);
    s.shape = std::make_unique<btSphereShape>(s.radius);
    return true;
  }
  bool operator()(const CapsuleShape& c) {
    if (!Finite(c.radius) || !Finite(c.height)) return false;
    s.kind = ShapeKind::Capsule;
    s.radius = std::max(std::abs(c.radius), kMinSize);
    // The height includes both caps, while Bullet wants the distance between their centres. Height
    // 2 with radius 0.5 gives a half segment of 0.5 and a Bullet height of 1. A height below twice
    // the radius leaves a sphere.
    s.halfSegment = std::max(0.0f, std::abs(c.height) - 2.0f * s.radius) * 0.5f;
    s.shape = std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
    return true;
  }
  bool operator()(const MeshShape& m) {
    if (m.vertices.empty() || m.vertices.size() > static_cast<size_t>(INT32_MAX)) return false;
    s.vertexData.reserve(m.vertices.size() * 3);
    for (const glm::vec3& v : m.vertices) {
      if (!Finite(v)) return false;
      s.vertexData.insert(s.vertexData.end(), {v.x, v.y, v.z});
    }
    // Bullet does not check indices itself; one past the end would make it read outside the vertex
    // array.
    for (uint32_t i : m.indices) {
      if (i >= m.vertices.size()) return false;
    }
    // Bullet only keeps pointers to the vertices and indices, so both copies live in the slot
    // beside the shape. They must be complete before their addresses are taken below; moving the
    // slot later leaves the vectors' buffers in place.
    s.indexData.assign(m.indices.begin(), m.indices.end());

    std::vector<SubMeshRange> ranges = m.subMeshes;
    // Without sub-meshes the whole index list becomes one part.
    if (ranges.empty()) ranges.push_back({0, static_cast<uint32_t>(m.indices.size())});
    s.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
    for (const SubMeshRange& r : ranges) {
      // Compared by subtraction, since indexStart + indexCount could overflow 32 bits and pass.
      if (r.indexStart > m.indices.size() || r.indexCount > m.indices.size() - r.indexStart) return false;
      // Left-over indices are dropped: 7 indices make 2 triangles. A range too short for one
      // triangle adds no part at all.
      int triangles = static_cast<int>(r.indexCount / 3);
      if (triangles == 0) continue;
      btIndexedMesh part;
      part.m_numTriangles = triangles;
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.indexData.data() + r.indexStart);
      part.m_triangleIndexStride = 3 * sizeof(int);
      part.m_numVertices = static_cast<int>(m.vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(s.vertexData.data());
      part.m_vertexStride = 3 * sizeof(float);
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      s.meshInterface->addIndexedMesh(part, PHY_INTEGER);
      // Pushed once per part added, so Bullet's part number indexes this list. A range starting at
      // index 12 begins with triangle 4.
      s.partFirstTriangle.push_back(static_cast<int>(r.indexStart / 3));
    }
    if (s.partFirstTriangle.empty()) return false;
    s.kind = ShapeKind::Mesh;
    // The triangle tree is built in this constructor, so the parts must all have been added before
    // it.
    s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshInterface.get(), true, true);
    return true;
  }
  bool operator()(const HeightfieldShape& h) {
    // Two samples a side are the least that make one cell.
    if (h.samplesX < 2 || h.samplesZ < 2 || h.samplesX > 8193 || h.samplesZ > 8193) return false;
    size_t count = static_cast<size_t>(h.samplesX) * static_cast<size_t>(h.samplesZ);
    if (h.heights.size() != count) return false;
    if (!Finite(h.size.x) || !Finite(h.size.y) || !Finite(h.maxHeight)) return false;
    if (h.size.x <= 0 || h.size.y <= 0) return false;
    float maxHeight = std::max(h.maxHeight, 0.0f);
    s.heightData.resize(count);
    for (size_t i = 0; i < count; ++i) {
      float v = h.heights[i];
      // Samples are fractions of the full height: 0.5 with a maxHeight of 20 is stored as 10.
      // Values outside 0..1 are clamped and non-finite ones become ground level.
      s.heightData[i] = (std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f) * maxHeight;
    }
    // A flat terrain still needs a little thickness for the broadphase.
    float top = std::max(maxHeight, 1e-3f);
    // The field reads heightData in place, so the array has to live as long as the shape. The 1
    // makes y the up axis.
    auto field = std::make_unique<btHeightfieldTerrainShape>(h.samplesX, h.samplesZ, s.heightData.data(),
                                                             0.0f, top, 1, false);
    // Bullet spaces samples one unit apart. Five samples over a width of 100 make 4 cells, so x is
    // scaled by 25.
    field->setLocalScaling(btVector3(h.size.x / static_cast<float>(h.samplesX - 1), 1.0f,
                                     h.size.y / static_cast<float>(h.samplesZ - 1)));
    // Bullet centres the field on its origin; ours starts at the low corner.
    s.shapeOffset = {h.size.x * 0.5f, top * 0.5f, h.size.y * 0.5f};
    s.kind = ShapeKind::Heightfield;
    s.shape = std::move(field);
    return true;
  }
};

// The object points at the shape, the shape at the mesh interface, and that at the arrays; each
// goes before what it uses.
void ReleaseShape(ColliderSlot& s) {
  s.object.reset();
  s.shape.reset();
  s.meshInterface.reset();
  s.vertexData = {};
  s.indexData = {};
  s.heightData = {};
  s.partFirstTriangle = {};
}

}  // namespace

// ---------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
  // The world keeps raw pointers to the four objects made before it, so they have to exist first.
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<SteppedWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(btVector3(0, -9.81f, 0));
  // Statics sleep, so a step touches only what moves.
  world->setForceUpdateAllAabbs(false);
  // The final `true` asks for the call before the tick rather than after it.
  world->setInternalTickCallback(PreTick, this, true);
  filter = std::make_unique<LayerFilter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  // One row of 32 bits per layer; at the start each layer collides with all the others.
  layerMatrix.fill(0xFFFFFFFFu);

  // OverlapSphere resizes and moves this pair for each query. It keeps Bullet's default user index
  // of -1 and so belongs to no slot.
  querySphere = std::make_unique<btSphereShape>(1.0f);
  queryObject = std::make_unique<btCollisionObject>();
  queryObject->setCollisionShape(querySphere.get());

  previousPairs.reserve(256);
  currentPairs.reserve(256);
  events.reserve(256);
}

// Puts the world's own IslandSorter in place of Bullet's island manager, so that the island pass
// walks the simulated bodies instead of all objects.
SteppedWorld::SteppedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                           btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // The base constructor has made a manager in Bullet's aligned memory; it is destroyed and freed
  // the way Bullet would do it. With the ownership flag cleared, the base destructor leaves the
  // member `islands_` alone.
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  m_islandManager = &islands_;
  m_ownsIslandManager = false;
}

// Sorts a newly added object into the lists the step walks. Its body type must be settled by now;
// a change of type goes through Left, a rebuild and Entered again.
void SteppedWorld::Entered(btCollisionObject* o) {
  if (!o->isStaticOrKinematicObject()) {
    islands_.Add(o);
    return;
  }
  // What Bullet's own island pass would write into it at every step.
  o->setIslandTag(-1);
  o->setCompanionId(-2);
  o->setHitFraction(1);
  if (btRigidBody* b = btRigidBody::upcast(o); b && b->isKinematicObject()) kinematics_.push_back(b);
}

// Has to run before the object is destroyed, or the next step would follow a dangling pointer.
void SteppedWorld::Left(btCollisionObject* o) {
  islands_.Remove(o);
  if (btRigidBody* b = btRigidBody::upcast(o)) std::erase(kinematics_, b);
}

void SteppedWorld::updateAabbs() {
  // Only simulated bodies move during a step; kinematic and static ones get
  // their bounds in PhysicsWorld::SetTransform.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* b = m_nonStaticRigidBodies[i];
    // Bullet's list also holds kinematic bodies, hence the second test. A sleeping body has not
    // moved, so its bounds still hold.
    if (b->isActive() && !b->isStaticOrKinematicObject()) updateSingleAabb(b);
  }
}

// Bullet works out each kinematic body's velocity here from its last pose and its present one.
void SteppedWorld::saveKinematicState(btScalar timeStep) {
  for (btRigidBody* b : kinematics_)
    if (b->getActivationState() != ISLAND_SLEEPING) b->saveKinematicState(timeStep);
}

// The same numbering as Bullet's pass over all objects: simulated bodies in
// the world's order.
void IslandSorter::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  std::sort(simulated_.begin(), simulated_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  int index = 0;
  for (btCollisionObject* o : simulated_) {
    // The tag is the body's element number in the union-find, so tags run from 0 without gaps and
    // the final index is the number of elements.
    o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1);
  }
  initUnionFind(index);
  // Joins the elements of bodies linked by broadphase pairs, so that each connected heap ends up
  // with one root.
  findUnions(dispatcher, world);
}

// Relies on `simulated_` still being in the order updateActivationState sorted it, as the counter
// must match the tags given there. Bodies joined into one island receive the same root as their
// tag.
void IslandSorter::storeIslandActivationState(btCollisionWorld*) {
  int index = 0;
  for (btCollisionObject* o : simulated_) {
    o->setIslandTag(getUnionFind().find(index));
    // Bullet's island builder reads this field as an index into the world's object array, so the
    // local counter would pick the wrong objects.
    getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
    o->setCompanionId(-1);
    ++index;
  }
}

// All objects leave the world while their shapes still exist; the shapes are freed in a second
// pass.
PhysicsWorld::Impl::~Impl() {
  for (uint32_t i = 0; i < slots.size(); ++i) {
    if (slots[i].used) RemoveFromWorld(i);
  }
  for (ColliderSlot& s : slots) ReleaseShape(s);
}

// Handle indices start at 1, so 0 is the null handle and index 5 means slot 4. The generation must
// match as well: a handle of generation 2 finds nothing once the slot has moved on to 3.
ColliderSlot* PhysicsWorld::Impl::Find(ColliderHandle h) {
  if (h.index == 0 || h.index > slots.size()) return nullptr;
  ColliderSlot& s = slots[h.index - 1];
  return s.used && s.generation == h.generation ? &s : nullptr;
}

const ColliderSlot* PhysicsWorld::Impl::Find(ColliderHandle h) const {
  return const_cast<Impl*>(this)->Find(h);
}

// The user index of a Bullet object is its slot number, without the offset of 1 that handles have.
const ColliderSlot* PhysicsWorld::Impl::SlotOf(const btCollisionObject* o) const {
  int i = o ? o->getUserIndex() : -1;
  if (i < 0 || static_cast<size_t>(i) >= slots.size() || !slots[i].used) return nullptr;
  return &slots[i];
}

// The full rule for a pair, applied by LayerFilter after the cheaper class bits. PairClassOf must
// let through each pair that this accepts, so the two have to change together.
bool PhysicsWorld::Impl::PairWanted(const ColliderSlot& a, const ColliderSlot& b) const {
  if (!Collide(a.layer, b.layer)) return false;
  // Colliders carried by the same body or character share a group and pass through each other; 0
  // means no group.
  if (a.group != 0 && a.group == b.group) return false;
  if (a.trigger || b.trigger) return a.body.type != BodyType::Static || b.body.type != BodyType::Static;
  return a.dynamic() || b.dynamic();
}

namespace {

// Pair classes for the broadphase, matching PairWanted: a pair is wanted
// when one side is dynamic, or one is a trigger and not both are static.
// Every mask holds the dynamic bit, so queries with Bullet's default filter
// still see everything (ours filter by layer themselves).
enum PairClass : int {
  // One bit each, so that masks can combine them; 31 is the sum of the five.
  kDynamicClass = 1,
  kKinematicClass = 2,
  kStaticClass = 4,
  kKinematicTriggerClass = 8,
  kStaticTriggerClass = 16,
  kAllClasses = 31,
};

// Bullet tests each side's group against the other's mask, so two classes meet only if both masks
// agree. Dynamic needs no trigger class of its own, as it meets everything either way.
void PairClassOf(const ColliderSlot& s, int& group, int& mask) {
  switch (s.body.type) {
    case BodyType::Dynamic:
      group = kDynamicClass;
      mask = kAllClasses;
      break;
    case BodyType::Kinematic:
      group = s.trigger ? kKinematicTriggerClass : kKinematicClass;
      // A solid kinematic meets dynamic bodies and triggers, 1 + 8 + 16 = 25, but no other solid
      // that is not simulated.
      mask = s.trigger ? kAllClasses : kDynamicClass | kKinematicTriggerClass | kStaticTriggerClass;
      break;
    case BodyType::Static:
      group = s.trigger ? kStaticTriggerClass : kStaticClass;
      // Neither static mask holds a static class, so a static trigger never pairs with static
      // geometry.
      mask = s.trigger ? kDynamicClass | kKinematicClass | kKinematicTriggerClass : kDynamicClass | kKinematicTriggerClass;
      break;
  }
}

}  // namespace

// The offsets lie in the collider's own axes and turn with it: a centre of (1, 0, 0) on an object
// turned 90 degrees about y ends up at (0, 0, -1) from its position.
btTransform PhysicsWorld::Impl::ObjectTransform(const ColliderSlot& s) const {
  btTransform body(ToBt(s.rotation), ToBt(s.position));
  btTransform local(btQuaternion::getIdentity(), ToBt(s.centre + s.shapeOffset));
  return body * local;
}

// Makes the Bullet object anew from the slot's shape, pose and body. The old one must have left
// the world already, because it is destroyed here.
void PhysicsWorld::Impl::BuildObject(uint32_t index) {
  ColliderSlot& s = slots[index];
  glm::vec3 linear{0.0f}, angular{0.0f};
  // Velocities live only in the Bullet body, so they are saved before it goes; they are given back
  // if the new body is dynamic.
  if (btRigidBody* old = s.object ? btRigidBody::upcast(s.object.get()) : nullptr) {
    linear = ToGlm(old->getLinearVelocity());
    angular = ToGlm(old->getAngularVelocity());
  }
  s.object.reset();

  btTransform xf = ObjectTransform(s);
  if (s.body.type == BodyType::Static) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setWorldTransform(xf);
    obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    obj->forceActivationState(ISLAND_SLEEPING);
    s.object = std::move(obj);
  } else {
    bool dynamic = s.body.type == BodyType::Dynamic;
    // Bullet treats a body of mass 0 as one that forces cannot move, which a kinematic body needs.
    float mass = dynamic ? s.body.mass : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) s.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, s.shape.get(), inertia);
    info.m_startWorldTransform = xf;
    auto body = std::make_unique<btRigidBody>(info);
    if (dynamic) {
      body->setLinearVelocity(ToBt(linear));
      body->setAngularVelocity(ToBt(angular));
      // With a zero factor neither torque nor contacts can turn the body.
      if (s.body.freezeRotation) body->setAngularFactor(btVector3(0, 0, 0));
      if (!s.body.useGravity) {
        // The flag keeps the world from handing its gravity to the body as it is added.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
      }
    } else {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A sleeping kinematic body would miss saveKinematicState, and its contacts with sleeping
      // bodies would go untested.
      body->forceActivationState(DISABLE_DEACTIVATION);
    }
    s.object = std::move(body);
  }
  // Contacts are still found, for the events, but the solver does not push anything apart.
  if (s.trigger) {
    s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  s.object->setUserIndex(static_cast<int>(index));
}

void PhysicsWorld::Impl::AddToWorld(uint32_t index) {
  ColliderSlot& s = slots[index];
  if (s.inWorld) return;
  // Groups and masks carry the pair classes only; the LayerFilter does the rest.
  int group = 0, mask = 0;
  PairClassOf(s, group, mask);
  if (btRigidBody* body = s.rigid()) {
    world->addRigidBody(body, group, mask);
    if (s.dynamic() && !s.body.useGravity) body->setGravity(btVector3(0, 0, 0));
  } else {
    // Static colliders are plain collision objects, not rigid bodies, and are added as such.
    world->addCollisionObject(s.object.get(), group, mask);
  }
  world->Entered(s.object.get());
  s.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(uint32_t index) {
  ColliderSlot& s = slots[index];
  if (!s.inWorld) return;
  // Taken off the step's lists first, while the object is still a member of the world.
  world->Left(s.object.get());
  if (btRigidBody* body = s.rigid()) world->removeRigidBody(body);
  else world->removeCollisionObject(s.object.get());
  s.inWorld = false;
}

// Bullet asks the overlap filter only when a pair forms, so a changed layer, group or trigger flag
// would not touch existing pairs. Refreshing makes a new proxy and forms the pairs again. It
// copies group and mask from the old proxy, which is why they are written there first.
void PhysicsWorld::Impl::Refilter(uint32_t index) {
  ColliderSlot& s = slots[index];
  if (!s.inWorld) return;
  if (btBroadphaseProxy* proxy = s.object->getBroadphaseHandle()) PairClassOf(s, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
  world->refreshBroadphaseProxy(s.object.get());
}

// Remembers a static collider for the next Step, which wakes it for that one step. The mark keeps
// it from being listed twice when it moves several times in between.
void PhysicsWorld::Impl::MarkStaticMoved(uint32_t index) {
  ColliderSlot& s = slots[index];
  if (s.movedMark) return;
  s.movedMark = true;
  movedStatics.push_back(index);
}

bool PhysicsWorld::Impl::Contains(const ColliderSlot& s, const btVector3& point) const {
  // In the object's own frame the shape sits around the origin. The tests below are strict, so a
  // point exactly on the surface counts as outside.
  btVector3 p = s.object->getWorldTransform().invXform(point);
  switch (s.kind) {
    case ShapeKind::Box:
      return std::abs(p.x()) < s.halfExtents.x && std::abs(p.y()) < s.halfExtents.y &&
             std::abs(p.z()) < s.halfExtents.z;
    case ShapeKind::Sphere:
      return p.length2() < s.radius * s.radius;
    case ShapeKind::Capsule: {
      // Finds the nearest point on the axis between the caps. With half segment and radius both
      // 0.5, a point at height 0.9 is measured from 0.5, giving 0.4: inside.
      float y = std::clamp(static_cast<float>(p.y()), -s.halfSegment, s.halfSegment);
      return btVector3(p.x(), p.y() - y, p.z()).length2() < s.radius * s.radius;
    }
    // Meshes and height fields are surfaces without an inside, so a ray sees them from wherever it
    // starts.
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Stepping and events

void PhysicsWorld::Impl::SnapshotIncomingVelocities(float dt) {
  auto& bodies = world->getNonStaticRigidBodies();
  for (int i = 0; i < bodies.size(); ++i) {
    btRigidBody* body = bodies[i];
    int index = body->getUserIndex();
    if (index < 0) continue;
    ColliderSlot& s = slots[index];
    // What the solver starts from: this step's forces (gravity) included.
    btVector3 lin = body->getLinearVelocity() + body->getTotalForce() * (body->getInvMass() * dt);
    btVector3 ang = body->getAngularVelocity() + body->getInvInertiaTensorWorld() * body->getTotalTorque() * dt;
    // The factors cancel motion on locked axes. With gravity -9.81 and a dt of 0.02, a body at
    // rest is recorded as falling at about 0.196.
    s.incomingLinear = ToGlm(lin * body->getLinearFactor());
    s.incomingAngular = ToGlm(ang * body->getAngularFactor());
  }
}

// Reads Bullet's manifolds after a step and leaves one entry per touching pair in currentPairs,
// sorted by key, as EmitEvents needs for its merge.
void PhysicsWorld::Impl::CollectPairs() {
  currentPairs.clear();
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int contacts = m->getNumContacts();
    // A manifold can outlive its contacts while the bounds still overlap.
    if (contacts == 0) continue;
    int i0 = m->getBody0()->getUserIndex();
    int i1 = m->getBody1()->getUserIndex();
    if (i0 < 0 || i1 < 0 || i0 == i1) continue;
    const ColliderSlot& s0 = slots[i0];
    const ColliderSlot& s1 = slots[i1];
    bool trigger = s0.trigger || s1.trigger;
    if (trigger) {
      // Bullet keeps points a little before touching; a trigger wants real overlap.
      bool overlap = false;
      for (int k = 0; k < contacts && !overlap; ++k) overlap = m->getContactPoint(k).getDistance() <= 0.0f;
      if (!overlap) continue;
    } else if (!s0.dynamic() && !s1.dynamic()) {
      continue;
    }
    PairState p;
    // Pairs are named with the lower slot as `a`, whichever order Bullet used; the flag lets
    // FillContact turn the normal round.
    p.swapped = i0 > i1;
    uint32_t a = static_cast<uint32_t>(std::min(i0, i1));
    uint32_t b = static_cast<uint32_t>(std::max(i0, i1));
    // Slots 3 and 7 give 3 in the high half and 7 in the low one, the same key at each step while
    // they touch.
    p.key = (static_cast<uint64_t>(a) << 32) | b;
    p.a = HandleOf(a);
    p.b = HandleOf(b);
    // Owners are copied now, so that a later exit can still name one whose slot has been freed.
    p.ownerA = slots[a].owner;
    p.ownerB = slots[b].owner;
    p.trigger = trigger;
    p.manifold = m;
    currentPairs.push_back(p);
  }
  std::sort(currentPairs.begin(), currentPairs.end(),
            [](const PairState& x, const PairState& y) { return x.key < y.key; });
  // Several manifolds between the same two colliders count as one pair.
  currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end(),
                                 [](const PairState& x, const PairState& y) { return x.key == y.key; }),
                     currentPairs.end());
}

// Describes a collision by its deepest contact. It works only between CollectPairs and the end of
// EmitEvents, while the pair still has its manifold.
void PhysicsWorld::Impl::FillContact(const PairState& p, ContactEvent& e) const {
  const btPersistentManifold* m = p.manifold;
  int best = 0;
  for (int k = 1; k < m->getNumContacts(); ++k) {
    // Overlap is a negative distance, so the smallest is the deepest: -0.03 wins over -0.01.
    if (m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance()) best = k;
  }
  const btManifoldPoint& pt = m->getContactPoint(best);
  btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
  // The manifold's normal lies on body1 and points at body0.
  btVector3 normal = p.swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;

  // Speed of the collider at the contact point: its linear velocity plus what its spin adds there.
  // The snapshot from before the solver is used, since by now the bounce has changed the real
  // velocity.
  auto velocityAt = [&](ColliderHandle h) {
    const ColliderSlot* s = Find(h);
    if (!s || s->body.type == BodyType::Static) return btVector3(0, 0, 0);
    btVector3 r = point - s->object->getWorldTransform().getOrigin();
    return ToBt(s->incomingLinear) + ToBt(s->incomingAngular).cross(r);
  };
  e.point = ToGlm(point);
  e.normal = ToGlm(normal);
  e.relativeVelocity = ToGlm(velocityAt(p.a) - velocityAt(p.b));
}

// Walks the old and the new pair list side by side, both sorted by key. Old keys 2 and 5 against
// new keys 5 and 9 give an exit for 2, a stay for 5 and an enter for 9. Stay and exit are reported
// for triggers only.
void PhysicsWorld::Impl::EmitEvents() {
  events.clear();
  auto exit = [&](const PairState& p) {
    if (p.trigger) events.push_back({ContactEventType::TriggerExit, p.a, p.b, p.ownerA, p.ownerB});
  };
  auto stay = [&](const PairState& p) {
    if (p.trigger) events.push_back({ContactEventType::TriggerStay, p.a, p.b, p.ownerA, p.ownerB});
  };
  auto enter = [&](const PairState& p) {
    if (p.trigger) {
      events.push_back({ContactEventType::TriggerEnter, p.a, p.b, p.ownerA, p.ownerB});
      // A trigger pair gets its first stay in the same step as its enter.
      stay(p);
      return;
    }
    ContactEvent e{ContactEventType::CollisionEnter, p.a, p.b, p.ownerA, p.ownerB};
    FillContact(p, e);
    events.push_back(e);
  };

  size_t i = 0, j = 0;
  while (i < previousPairs.size() || j < currentPairs.size()) {
    if (j == currentPairs.size() || (i < previousPairs.size() && previousPairs[i].key < currentPairs[j].key)) {
      exit(previousPairs[i++]);
    } else if (i == previousPairs.size() || currentPairs[j].key < previousPairs[i].key) {
      enter(currentPairs[j++]);
    } else {
      const PairState& was = previousPairs[i++];
      const PairState& now = currentPairs[j++];
      // A reused slot or a collider that turned trigger is a different pair.
      if (was.a == now.a && was.b == now.b && was.trigger == now.trigger) {
        stay(now);
      } else {
        exit(was);
        enter(now);
      }
    }
  }
  // Bullet may free or reuse a manifold during the next step, so no pointer is carried over.
  for (PairState& p : currentPairs) p.manifold = nullptr;
  // This step's pairs become the old ones of the next, and the other vector's memory is used
  // again.
  std::swap(previousPairs, currentPairs);
}

// ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  if (!Finite(g)) return;
  impl_->world->setGravity(ToBt(g));
  for (uint32_t i = 0; i < impl_->slots.size(); ++i) {
    const ColliderSlot& s = impl_->slots[i];
    if (s.used && s.dynamic() && s.body.useGravity) {
      // Each body holds its own copy of gravity, and Bullet's call above skips sleeping bodies and
      // those outside the world. They are woken because a body at rest under the old gravity may
      // have to move under the new.
      s.rigid()->setGravity(ToBt(g));
      s.rigid()->activate(true);
    }
  }
}

glm::vec3 PhysicsWorld::gravity() const { return ToGlm(impl_->world->getGravity()); }

// Returns a null handle for an unusable pose or shape, before a slot has been taken. A new
// collider joins the world at once if it is enabled.
ColliderHandle PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
  if (!Finite(desc.position) || !Finite(desc.centre)) return {};
  glm::quat rot = desc.rotation;
  if (!Finite(glm::vec3(rot.x, rot.y, rot.z)) || !Finite(rot.w) || glm::length(rot) < 1e-6f) return {};

  ColliderSlot fresh;
  if (!std::visit(ShapeBuilder{fresh}, desc.shape)) return {};

  uint32_t index;
  if (!impl_->freeSlots.empty()) {
    index = impl_->freeSlots.back();
    impl_->freeSlots.pop_back();
    // The slot keeps counting where it was; starting over would make handles of earlier colliders
    // match again.
    fresh.generation = impl_->slots[index].generation;
    impl_->slots[index] = std::move(fresh);
  } else {
    index = static_cast<uint32_t>(impl_->slots.size());
    impl_->slots.push_back(std::move(fresh));
  }
  ColliderSlot& s = impl_->slots[index];
  s.used = true;
  s.centre = desc.centre;
  s.position = desc.position;
  s.rotation = glm::normalize(rot);
  s.poseStep = impl_->steps;
  s.layer = std::clamp(desc.layer, 0, physics::kLayerCount - 1);
  s.trigger = desc.isTrigger;
  s.enabled = desc.enabled;
  s.owner = desc.owner;
  s.group = desc.group;
  s.body = desc.body;
  bool concave = s.kind == ShapeKind::Mesh || s.kind == ShapeKind::Heightfield;
  // Bullet cannot simulate a moving body with either of these shapes, so it follows its owner's
  // pose instead.
  if (concave && s.body.type == BodyType::Dynamic) s.body.type = BodyType::Kinematic;
  s.body.mass = SaneMass(s.body.mass);

  impl_->BuildObject(index);
  if (s.enabled) impl_->AddToWorld(index);
  ++impl_->liveCount;
  return impl_->HandleOf(index);
}

// previousPairs still names the collider afterwards, so the next step reports the exit of its
// trigger pairs with the owner it had.
void PhysicsWorld::DestroyCollider(ColliderHandle h) {
  ColliderSlot* s = impl_->Find(h);
  if (!s) return;
  uint32_t index = h.index - 1;
  impl_->RemoveFromWorld(index);
  ReleaseShape(*s);
  s->used = false;
  s->owner = nullptr;
  // From here on old handles to the slot find nothing. A counter that wraps goes on from 1.
  if (++s->generation == 0) s->generation = 1;
  impl_->freeSlots.push_back(index);
  --impl_->liveCount;
}

bool PhysicsWorld::IsValid(ColliderHandle h) const { return impl_->Find(h) != nullptr; }
size_t PhysicsWorld::colliderCount() const { return impl_->liveCount; }

void PhysicsWorld::SetEnabled(ColliderHandle h, bool enabled) {
  ColliderSlot* s = impl_->Find(h);
  if (!s || s->enabled == enabled) return;
  s->enabled = enabled;
  if (enabled) {
    // Comes back at the slot's pose, the last one that was set or accepted.
    s->object->setWorldTransform(impl_->ObjectTransform(*s));
    // Without this a kinematic body would read the jump since its last step as speed.
    if (btRigidBody* body = s->rigid()) body->setInterpolationWorldTransform(s->object->getWorldTransform());
    impl_->AddToWorld(h.index - 1);
    if (s->dynamic()) s->object->activate(true);
  } else {
    impl_->RemoveFromWorld(h.index - 1);
  }
}

bool PhysicsWorld::IsEnabled(ColliderHandle h) const {
  const ColliderSlot* s = impl_->Find(h);
  return s && s->enabled;
}

void PhysicsWorld::SetTrigger(ColliderHandle h, bool trigger) {
  ColliderSlot* s = impl_->Find(h);
  if (!s || s->trigger == trigger) return;
  s->trigger = trigger;
  int flags = s->object->getCollisionFlags();
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  else flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  s->object->setCollisionFlags(flags);
  // The trigger flag changes the pair class, so pairs have to be formed anew: a static trigger
  // meets kinematic solids, a static solid does not.
  impl_->Refilter(h.index - 1);
}

bool PhysicsWorld::IsTrigger(ColliderHandle h) const {
  const ColliderSlot* s = impl_->Find(h);
  return s && s->trigger;
}

void PhysicsWorld::SetLayer(ColliderHandle h, int layer) {
  ColliderSlot* s = impl_->Find(h);
  layer = std::clamp(layer, 0, physics::kLayerCount - 1);
  if (!s || s->layer == layer) return;
  s->layer = layer;
  impl_->Refilter(h.index - 1);
}

int PhysicsWorld::Layer(ColliderHandle h) const {
  const ColliderSlot* s = impl_->Find(h);
  return s ? s->layer : 0;
}

void PhysicsWorld::SetGroup(ColliderHandle h, uint32_t group) {
  ColliderSlot* s = impl_->Find(h);
  if (!s || s->group == group) return;
  s->group = group;
  impl_->Refilter(h.index - 1);
}

void PhysicsWorld::SetOwner(ColliderHandle h, void* owner) {
  if (ColliderSlot* s = impl_->Find(h)) s->owner = owner;
}

void* PhysicsWorld::Owner(ColliderHandle h) const {
  const ColliderSlot* s = impl_->Find(h);
  return s ? s->owner : nullptr;
}

void PhysicsWorld::SetCentre(ColliderHandle h, const glm::vec3& centre) {
  ColliderSlot* s = impl_->Find(h);
  if (!s || !Finite(centre)) return;
  // Read before the centre changes, because a dynamic body's position is worked back from its
  // Bullet transform by subtracting the centre. The object stays put and the shape moves.
  glm::vec3 position = Position(h);
  glm::quat unit;
  bool usable = UnitPose(position, Rotation(h), unit);
  s->centre = centre;
  if (usable) impl_->Place(h.index - 1, position, unit);
}

// Returns false and leaves the collider as it was when the new shape is unusable. Otherwise pose,
// velocity and enabled state carry over to the rebuilt object.
bool PhysicsWorld::SetShape(ColliderHandle h, const ShapeDesc& shape) {
  ColliderSlot* s = impl_->Find(h);
  if (!s) return false;
  ColliderSlot fresh;
  if (!std::visit(ShapeBuilder{fresh}, shape)) return false;
  uint32_t index = h.index - 1;
  if (s->dynamic()) {
    // The true pose of a dynamic body is in the Bullet object, which is about to be replaced.
    s->position = Position(h);
    s->rotation = Rotation(h);
  }
  bool wasIn = s->inWorld;
  impl_->RemoveFromWorld(index);
  // The old object still points at the old shape until BuildObject replaces
  // it; `fresh` keeps that shape alive until then.
  std::swap(s->kind, fresh.kind);
  std::swap(s->shape, fresh.shape);
  std::swap(s->vertexData, fresh.vertexData);
  std::swap(s->indexData, fresh.indexData);
  std::swap(s->heightData, fresh.heightData);
  std::swap(s->meshInterface, fresh.meshInterface);
  std::swap(s->partFirstTriangle, fresh.partFirstTriangle);
  s->shapeOffset = fresh.shapeOffset;
  s->halfExtents = fresh.halfExtents;
  s->radius = fresh.radius;
  s->halfSegment = fresh.halfSegment;
  if ((s->kind == ShapeKind::Mesh || s->kind == ShapeKind::Heightfield) && s->body.type == BodyType::Dynamic)
    s->body.type = BodyType::Kinematic;
  impl_->BuildObject(index);
  ReleaseShape(fresh);
  if (wasIn) {
    impl_->AddToWorld(index);
    if (s->dynamic()) s->object->activate(true);
  }
  return true;
}

void PhysicsWorld::SetTransform(ColliderHandle h, const glm::vec3& position, const glm::quat& rotation) {
  ColliderSlot* s = impl_->Find(h);
  glm::quat unit;
  if (!s || !UnitPose(position, rotation, unit)) return;
  // Put where it already is: nothing changes, and a dynamic body sleeps on.
  bool current = !s->dynamic() || s->poseStep == impl_->steps;
  // After a step the slot's pose of a dynamic body is out of date unless AcceptPose has renewed
  // it, so an equal value proves nothing then.
  if (current && position == s->position && unit == s->rotation) return;
  impl_->Place(h.index - 1, position, unit);
}

// Notes the pose a step produced without touching the body. The next SetTransform with the same
// values then returns early, so the body is neither woken nor nudged by rounding.
void PhysicsWorld::AcceptPose(ColliderHandle h, const glm::vec3& position, const glm::quat& rotation) {
  ColliderSlot* s = impl_->Find(h);
  glm::quat unit;
  if (!s || !s->dynamic() || !UnitPose(position, rotation, unit)) return;
  s->position = position;
  s->rotation = unit;
  s->poseStep = impl_->steps;
}

void PhysicsWorld::Impl::Place(uint32_t index, const glm::vec3& position, const glm::quat& unitRotation) {
  ColliderSlot* s = &slots[index];
  s->position = position;
  s->rotation = unitRotation;
  s->poseStep = steps;
  btTransform xf = ObjectTransform(*s);
  s->object->setWorldTransform(xf);
  switch (s->body.type) {
    case BodyType::Static:
      // Bullet skips a pair when both sides sleep, so a moved static would miss a sleeping body
      // unless Step wakes it.
      if (s->inWorld && world->Simulates()) MarkStaticMoved(index);
      break;
    case BodyType::Kinematic:
      break;  // the step derives the body's velocity from where it was
    case BodyType::Dynamic:
      // The interpolation pose moves along, which makes this a jump and not a motion.
      s->rigid()->setInterpolationWorldTransform(xf);
      s->object->activate(true);
      break;
  }
  // For static and kinematic objects this is where the bounds follow a move, as updateAabbs passes
  // them by.
  if (s->inWorld) world->updateSingleAabb(s->object.get());
}

glm::vec3 PhysicsWorld::Position(ColliderHandle h) const {
  const ColliderSlot* s = impl_->Find(h);
  if (!s) return glm::vec3(0.0f);
  if (!s->dynamic()) return s->position;
  const btTransform& xf = s->object->getWorldTransform();
  glm::quat r = ToGlm(xf.getRotation());
  // Undoes ObjectTransform: a Bullet origin of (0, 2, 0) with an unrotated centre of (0, 1, 0)
  // gives back (0, 1, 0).
  return ToGlm(xf.getOrigin()) - r * (s->centre + s->shapeOffset);
}

glm::quat PhysicsWorld::Rotation(ColliderHandle h) const {
  const ColliderSlot* s = impl_->Find(h);
  if (!s) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (!s->dynamic()) return s->rotation;
  return ToGlm(s->object->getWorldTransform().getRotation());
}

// Rebuilds the Bullet object, since its type and mass are fixed when it is made. A disabled
// collider is rebuilt too but stays out of the world.
void PhysicsWorld::SetBody(ColliderHandle h, const BodyDesc& body) {
  ColliderSlot* s = impl_->Find(h);
  if (!s) return;
  uint32_t index = h.index - 1;
  if (s->dynamic()) {
    s->position = Position(h);
    s->rotation = Rotation(h);
  }
  s->body = body;
  if ((s->kind == ShapeKind::Mesh || s->kind == ShapeKind::Heightfield) && body.type == BodyType::Dynamic)
    s->body.type = BodyType::Kinematic;
  s->body.mass = SaneMass(s->body.mass);
  bool wasIn = s->inWorld;
  impl_->RemoveFromWorld(index);
  impl_->BuildObject(index);
  if (wasIn) {
    impl_->AddToWorld(index);
    if (s->dynamic()) s->object->activate(true);
  }
}

BodyDesc PhysicsWorld::Body(ColliderHandle h) const {
  const ColliderSlot* s = impl_->Find(h);
  return s ? s->body : BodyDesc{};
}

void PhysicsWorld::SetVelocity(ColliderHandle h, const glm::vec3& v) {
  ColliderSlot* s = impl_->Find(h);
  if (!s || !s->dynamic() || !Finite(v)) return;
  s->rigid()->setLinearVelocity(ToBt(v));
  // A sleeping body would keep the new velocity without moving.
  s->object->activate(true);
}

glm::vec3 PhysicsWorld::Velocity(ColliderHandle h) const {
  const ColliderSlot* s = impl_->Find(h);
  if (!s || !s->rigid()) return glm::vec3(0.0f);
  return ToGlm(s->rigid()->getLinearVelocity());
}

void PhysicsWorld::SetAngularVelocity(ColliderHandle h, const glm::vec3& v) {
  ColliderSlot* s = impl_->Find(h);
  if (!s || !s->dynamic() || !Finite(v)) return;
  // Frozen axes stay frozen whatever the caller asks.
  s->rigid()->setAngularVelocity(ToBt(v) * s->rigid()->getAngularFactor());
  s->object->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(ColliderHandle h) const {
  const ColliderSlot* s = impl_->Find(h);
  if (!s || !s->rigid()) return glm::vec3(0.0f);
  return ToGlm(s->rigid()->getAngularVelocity());
}

// Acts over the next step only, as Bullet clears forces at the end of each one; a lasting push has
// to be applied again every step.
void PhysicsWorld::AddForce(ColliderHandle h, const glm::vec3& force) {
  ColliderSlot* s = impl_->Find(h);
  if (!s || !s->dynamic() || !Finite(force)) return;
  s->rigid()->applyCentralForce(ToBt(force));
  s->object->activate(true);
}

// Changes the velocity at once, whatever the step length: an impulse of 10 on a mass of 2 adds 5.
void PhysicsWorld::AddImpulse(ColliderHandle h, const glm::vec3& impulse) {
  ColliderSlot* s = impl_->Find(h);
  if (!s || !s->dynamic() || !Finite(impulse)) return;
  s->rigid()->applyCentralImpulse(ToBt(impulse));
  s->object->activate(true);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= physics::kLayerCount || b >= physics::kLayerCount) return;
  if (impl_->Collide(a, b) == collide) return;
  if (collide) {
    // Both rows are written, so the answer does not depend on the order of the layers.
    impl_->layerMatrix[a] |= 1u << b;
    impl_->layerMatrix[b] |= 1u << a;
  } else {
    impl_->layerMatrix[a] &= ~(1u << b);
    impl_->layerMatrix[b] &= ~(1u << a);
  }
  // Existing broadphase pairs were accepted under the old matrix.
  for (uint32_t i = 0; i < impl_->slots.size(); ++i) {
    const ColliderSlot& s = impl_->slots[i];
    if (s.used && (s.layer == a || s.layer == b)) impl_->Refilter(i);
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= physics::kLayerCount || b >= physics::kLayerCount) return false;
  return impl_->Collide(a, b);
}

void PhysicsWorld::Step(float dt) {
  // The test also catches NaN. Events are dropped even though nothing runs, or the caller would
  // deliver those of the last step twice.
  if (!(dt > 0.0f) || !std::isfinite(dt)) {
    impl_->events.clear();
    return;
  }
  for (uint32_t index : impl_->movedStatics) {
    ColliderSlot& s = impl_->slots[index];
    // The slot may have been freed or given another body since it was marked, so both are checked
    // again.
    if (s.used && s.body.type == BodyType::Static) s.object->forceActivationState(ACTIVE_TAG);
  }
  // maxSubSteps 0: exactly one internal step of dt, no interpolation.
  impl_->world->stepSimulation(dt, 0, dt);
  // Marks the slot poses of dynamic bodies as out of date, now that Bullet has moved them.
  ++impl_->steps;
  for (uint32_t index : impl_->movedStatics) {
    ColliderSlot& s = impl_->slots[index];
    // Put back to sleep, so that resting geometry costs nothing in later steps.
    if (s.used && s.body.type == BodyType::Static) s.object->forceActivationState(ISLAND_SLEEPING);
    s.movedMark = false;
  }
  impl_->movedStatics.clear();
  impl_->CollectPairs();
  impl_->EmitEvents();
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return impl_->events; }

// Lists the trigger pairs that `h` was part of at the last step, as exits turned so that `h` is
// side `a` and its partner side `b`. It must be called before DestroyCollider if the caller wants
// the collider still alive.
void PhysicsWorld::TriggerPartners(ColliderHandle h, std::vector<ContactEvent>& out) const {
  out.clear();
  for (const PairState& p : impl_->previousPairs) {
    if (!p.trigger) continue;
    if (p.a == h) out.push_back({ContactEventType::TriggerExit, p.a, p.b, p.ownerA, p.ownerB});
    else if (p.b == h) out.push_back({ContactEventType::TriggerExit, p.b, p.a, p.ownerB, p.ownerA});
  }
}

}  // namespace hb
