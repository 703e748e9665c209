// Physics queries and settings for game code, on the running engine's
// physics world. Queries see colliders as of the last fixed step (or as they
// were when enabled), and skip trigger colliders unless asked.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/RaycastHit.h"

namespace hb {

class Collider;

class Physics {
 public:
  static constexpr uint32_t DefaultRaycastLayers = physics::kDefaultRaycastLayers;
  static constexpr uint32_t AllLayers = physics::kAllLayers;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // Every collider on the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Ignore);
  static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);

  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
};

}  // namespace hb
