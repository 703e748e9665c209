// The physics server: colliders and bodies behind handles, one fixed step at
// a time, the trigger and collision events of that step, and queries. It
// knows nothing of game objects; `owner` pointers are opaque to it.
//
// Events follow the usual rules: a pair reports anything only when at least
// one side is a rigid body (kinematic counts). Triggers report enter once,
// stay on every step they overlap (the entering step included) and exit when
// they part or one side is destroyed or disabled. Collisions report enter
// when two solid colliders start touching and one of them is dynamic.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/physics/CapsuleMove.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ColliderHandle.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RayHit.h"

namespace hb {

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetGravity(const glm::vec3& gravity);
  glm::vec3 gravity() const;

  // An empty handle when the shape data is unusable (non-finite sizes,
  // indices out of range, a heightfield grid that does not match its
  // heights). Mesh and heightfield colliders cannot be dynamic: asked to,
  // they become kinematic.
  ColliderHandle CreateCollider(const ColliderDesc& desc);
  void DestroyCollider(ColliderHandle h);
  bool IsValid(ColliderHandle h) const;
  size_t colliderCount() const;

  // Setters ignore stale handles; getters answer defaults for them.
  void SetEnabled(ColliderHandle h, bool enabled);
  bool IsEnabled(ColliderHandle h) const;
  void SetTrigger(ColliderHandle h, bool trigger);
  bool IsTrigger(ColliderHandle h) const;
  void SetLayer(ColliderHandle h, int layer);
  int Layer(ColliderHandle h) const;
  void SetGroup(ColliderHandle h, uint32_t group);
  void SetOwner(ColliderHandle h, void* owner);
  void* Owner(ColliderHandle h) const;
  void SetCentre(ColliderHandle h, const glm::vec3& centre);
  // Replaces the shape in place: pairs it is in carry on without exit and
  // enter. False (and the old shape kept) when the new one is unusable.
  bool SetShape(ColliderHandle h, const ShapeDesc& shape);

  // The body's pose (not the shape centre). Setting it moves static and
  // kinematic colliders; a dynamic body is teleported and woken. Setting the
  // pose it already has changes nothing.
  void SetTransform(ColliderHandle h, const glm::vec3& position, const glm::quat& rotation);
  // Dynamic bodies only: the pose the body's object was given after a step,
  // as the object reads it back. Until the next step, setting that pose
  // leaves the body as it is.
  void AcceptPose(ColliderHandle h, const glm::vec3& position, const glm::quat& rotation);
  glm::vec3 Position(ColliderHandle h) const;
  glm::quat Rotation(ColliderHandle h) const;

  void SetBody(ColliderHandle h, const BodyDesc& body);
  BodyDesc Body(ColliderHandle h) const;
  // Velocities of dynamic bodies; a kinematic body reports the motion of its
  // last step, a static one zero.
  void SetVelocity(ColliderHandle h, const glm::vec3& velocity);
  glm::vec3 Velocity(ColliderHandle h) const;
  void SetAngularVelocity(ColliderHandle h, const glm::vec3& velocity);
  glm::vec3 AngularVelocity(ColliderHandle h) const;
  // Dynamic bodies only: a force over the next step, or an instant impulse.
  void AddForce(ColliderHandle h, const glm::vec3& force);
  void AddImpulse(ColliderHandle h, const glm::vec3& impulse);

  // Which layers touch each other; all pairs do by default.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // One step of exactly `dt` seconds, then the events of that step.
  void Step(float dt);
  const std::vector<ContactEvent>& events() const;
  // The trigger pairs `h` was in at the last step, as exits from its side
  // (a = h), for telling partners at once when `h` is about to go away.
  void TriggerPartners(ColliderHandle h, std::vector<ContactEvent>& out) const;

  // Rays ignore colliders that contain their origin, like the rest of the
  // engine's queries expect. `direction` need not be normalised.
  std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float length,
                                    uint32_t layerMask = physics::kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Every collider along the ray, nearest first, one hit each.
  void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float length, uint32_t layerMask,
                  std::vector<RayHit>& out, QueryTriggers triggers = QueryTriggers::Ignore) const;
  // Colliders touching or inside the sphere.
  void OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                     std::vector<ColliderHandle>& out, QueryTriggers triggers = QueryTriggers::Ignore);

  // Character motion for a capsule collider, kept upright: sweeps and slides
  // along the solid colliders its layer collides with (not its own group),
  // climbs steps up to `stepOffset`, refuses slopes steeper than
  // `slopeLimitDeg`, and never passes through anything, however far it goes.
  // The collider is moved to the result.
  CapsuleMove MoveCapsule(ColliderHandle h, const glm::vec3& displacement, float stepOffset,
                          float slopeLimitDeg);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace hb
