// The engine's physics: one PhysicsWorld per engine. At every fixed step the
// enabled colliders follow their objects, the world steps once, dynamic
// bodies move their objects, and the step's trigger and collision events go
// to the components of both objects (disabled components too; not to an
// inactive object).
#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/Fwd.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace hb {

class Collider;
class Component;
class GameObject;
class Rigidbody;
class Terrain;
struct RaycastHit;

class PhysicsService : public FrameHooks {
 public:
  explicit PhysicsService(Engine& engine);
  ~PhysicsService() override;

  static PhysicsService* Of(Engine& engine);  // null in an engine without one

  PhysicsWorld& world() { return world_; }
  void FixedStep() override;

  // The live collider behind a handle, or null.
  Collider* ColliderOf(ColliderHandle h) const;
  void Resolve(const RayHit& in, RaycastHit& out) const;
  Terrain* activeTerrain() const;

  // Component bookkeeping (the components call these).
  void Enable(Collider& c);
  void Disable(Collider& c);
  void Destroyed(Collider& c);
  // A Rigidbody or motor of `go` came or went: rebinds its colliders and
  // those below it.
  void BodyChanged(GameObject& go);
  void AddTerrain(Terrain& t);
  void RemoveTerrain(Terrain& t);
  // Puts the collider where its object is now, before a move or a query.
  void SyncNow(Collider& c);

 private:
  static Rigidbody* ActiveBody(const GameObject& go);
  static bool HasMotor(const GameObject& go);
  void Rebind(GameObject& go);
  uint32_t GroupOf(const GameObject& host);
  void Create(Collider& c);
  void Sync(Collider& c);
  BodyDesc BodyFor(const Collider& c) const;
  void Dispatch(const ContactEvent& e);
  template <class F>
  void Deliver(Collider& self, F&& call);

  Engine& engine_;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;  // enabled, in the order they were enabled
  std::vector<Collider*> simulated_;  // of colliders_, the dynamic bodies at this step
  std::vector<Collider*> bodies_;     // those that carry a dynamic body
  std::vector<Component*> scratch_;
  std::vector<std::pair<ColliderHandle, ColliderHandle>> unheard_;  // trigger pairs whose enter was dropped
  std::vector<Ref<Terrain>> terrains_;
  std::unordered_map<const GameObject*, uint32_t> groups_;  // per body or character object
  uint32_t nextGroup_ = 1;
};

}  // namespace hb
