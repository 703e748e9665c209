#include "engine/physics/Physics.h"

#include "engine/core/Math.h"
#include "engine/core/RunningEngine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsService.h"

namespace hb {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  PhysicsService* physics = RunningService<PhysicsService>();
  return physics && physics->world().Raycast(origin, direction, maxDistance, layerMask, triggers).has_value();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
  PhysicsService* physics = RunningService<PhysicsService>();
  if (!physics) return false;
  std::optional<RayHit> found = physics->world().Raycast(origin, direction, maxDistance, layerMask, triggers);
  if (!found) return false;
  physics->Resolve(*found, hit);
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  PhysicsService* physics = RunningService<PhysicsService>();
  if (!physics) return out;
  std::vector<RayHit> found;
  physics->world().RaycastAll(origin, direction, maxDistance, layerMask, found, triggers);
  out.resize(found.size());
  for (size_t i = 0; i < found.size(); ++i) physics->Resolve(found[i], out[i]);
  return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> out;
  PhysicsService* physics = RunningService<PhysicsService>();
  if (!physics) return out;
  std::vector<ColliderHandle> found;
  physics->world().OverlapSphere(centre, radius, layerMask, found, triggers);
  for (ColliderHandle h : found)
    if (Collider* c = physics->ColliderOf(h)) out.push_back(c);
  return out;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsService* physics = RunningService<PhysicsService>())
    physics->world().SetLayerCollision(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsService* physics = RunningService<PhysicsService>();
  return physics && !physics->world().LayersCollide(layerA, layerB);
}

Vector3 Physics::gravity() {
  PhysicsService* physics = RunningService<PhysicsService>();
  return physics ? physics->world().gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
  if (PhysicsService* physics = RunningService<PhysicsService>()) physics->world().SetGravity(g);
}

}  // namespace hb
