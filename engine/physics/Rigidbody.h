// Makes the colliders of its object a simulated body: gravity, contacts and
// velocity. The first solid collider of the object carries the body; the
// object's other colliders follow it. A kinematic body moves only when its
// object is moved, and pushes dynamic bodies out of the way. Colliders on
// objects below it ride along as kinematic colliders.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
  HB_COMPONENT(Rigidbody)
 public:
  float mass = 1.0f;
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& v);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  // Moves the object; a kinematic body gets there over the next step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  friend class PhysicsService;
  Collider* bodyCollider() const;
  Ref<Collider> collider_;  // set by the service
  bool active_ = false;     // between OnEnable and OnDisable
  Vector3 pendingVelocity_{0.0f};
  bool hasPendingVelocity_ = false;
};

}  // namespace hb
