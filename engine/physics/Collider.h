// Base of the collider components. A collider builds its shape in the
// physics world while it is enabled on an active object, follows its object
// at every fixed step, and belongs to the Rigidbody of its object when there
// is one. Trigger and collision callbacks go to every component of the
// objects involved.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ColliderHandle.h"

namespace hb {

class PhysicsService;
class Rigidbody;

// A few numbers that change whenever a collider's shape must be rebuilt.
struct ShapeKey {
  std::array<float, 8> values{};
  const void* data = nullptr;
  uint64_t revision = 0;
  bool operator==(const ShapeKey&) const = default;
};

class Collider : public Component {
  HB_COMPONENT(Collider)
 public:
  bool isTrigger = false;

  // The Rigidbody of this object, while it is enabled.
  Rigidbody* attachedRigidbody() const;
  ColliderHandle handle() const { return handle_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shape in world units for an object of scale `scale`; false when
  // there is nothing to build yet (a mesh collider without a mesh).
  virtual bool BuildShape(const Vector3& scale, ShapeDesc& shape, Vector3& centre) const = 0;
  virtual ShapeKey Key(const Vector3& scale) const = 0;
  // Terrains stay level whatever their object's rotation.
  virtual bool followsRotation() const { return true; }

 private:
  friend class PhysicsService;
  // Packed so that a box, sphere or capsule collider fits three cache
  // lines: the service reads all of it at every step. The pose itself is
  // compared by the physics world, which keeps it anyway.
  ColliderHandle handle_;
  bool listed_ = false;  // on the service's list of enabled colliders
  bool syncedTrigger_ = false;
  bool poseSynced_ = false;
  bool syncedFollowsRotation_ = false;
  bool carriesBody_ = false;    // this collider is the one the body simulates
  bool kinematicHost_ = false;  // the object moves by a character motor
  ShapeKey builtKey_;
  BodyDesc syncedBody_;
  int syncedLayer_ = 0;
  // The transform's world version at the last pose sync; a collider whose
  // object has not moved skips the pose.
  uint32_t syncedVersion_ = 0;
  uint32_t group_ = 0;   // shared by the colliders of one body or character
  Ref<Rigidbody> body_;  // the object's Rigidbody, kept by the service
};

}  // namespace hb
