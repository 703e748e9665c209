// Ray and overlap queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace hb {

namespace {

// Beyond this a ray's end point loses all float precision.
constexpr float kMaxRayLength = 1e6f;

// Decides for both ray and overlap callbacks which colliders a query may see. It holds references,
// so it must live on the caller's stack for as long as the query runs.
struct QueryFilter {
  const PhysicsWorld::Impl& impl;
  uint32_t mask;
  QueryTriggers triggers;

  const ColliderSlot* Accept(const btBroadphaseProxy* proxy) const {
    const ColliderSlot* s = impl.SlotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // Layer 2 has bit 4, which the default ray mask lacks, so its colliders are turned away here.
    if (!s || !(mask & physics::LayerBit(s->layer))) return nullptr;
    if (s->trigger && triggers == QueryTriggers::Ignore) return nullptr;
    return s;
  }
};

// A normalised ray, or nothing for a degenerate one.
struct Ray {
  btVector3 from, to;
  float length = 0;
};

std::optional<Ray> MakeRay(const glm::vec3& origin, const glm::vec3& direction, float length) {
  float dirLength = glm::length(direction);
  // Written as !(length > 0) so that NaN fails along with zero and negative lengths. Infinity
  // passes and is cut to kMaxRayLength below.
  if (!std::isfinite(dirLength) || dirLength < 1e-8f || !(length > 0.0f) || std::isnan(length)) return std::nullopt;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return std::nullopt;
  length = std::min(length, kMaxRayLength);
  glm::vec3 dir = direction / dirLength;
  return Ray{ToBt(origin), ToBt(origin + dir * length), length};
}

// Builds the engine's hit from Bullet's. The object has passed QueryFilter::Accept by now, so its
// slot exists and `s` needs no null check.
RayHit MakeHit(const PhysicsWorld::Impl& impl, const btCollisionWorld::LocalRayResult& r, bool normalInWorld,
                   const Ray& ray) {
  RayHit hit;
  const ColliderSlot* s = impl.SlotOf(r.m_collisionObject);
  // Some Bullet tests give the normal in the object's own axes; the object's rotation then takes
  // it to world space.
  btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
  if (n.length2() > 1e-12f) n.normalize();
  // The fraction runs from 0 at the origin to 1 at the ray's end: 0.25 on a ray of length 40 is a
  // distance of 10.
  hit.point = ToGlm(ray.from.lerp(ray.to, r.m_hitFraction));
  hit.normal = ToGlm(n);
  hit.distance = r.m_hitFraction * ray.length;
  int index = r.m_collisionObject->getUserIndex();
  hit.collider = impl.HandleOf(static_cast<uint32_t>(index));
  hit.owner = s->owner;
  if (s->kind == ShapeKind::Mesh && r.m_localShapeInfo) {
    // Bullet counts triangles within one part. If the part's range starts at index 6, its first
    // triangle is 2, so triangle 1 of that part becomes 3 of the whole mesh.
    int part = r.m_localShapeInfo->m_shapePart;
    if (part >= 0 && static_cast<size_t>(part) < s->partFirstTriangle.size())
      hit.triangleIndex = s->partFirstTriangle[part] + r.m_localShapeInfo->m_triangleIndex;
  }
  return hit;
}

class RayQuery : public btCollisionWorld::RayResultCallback {
 public:
  RayQuery(const QueryFilter& filter, const Ray& ray) : filter_(filter), ray_(ray) {
    // Chooses Bullet's GJK cast for convex shapes in place of its default sub-simplex cast.
    m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ColliderSlot* s = filter_.Accept(proxy);
    // A ray that starts inside a solid does not see it.
    return s && !filter_.impl.Contains(*s, ray_.from);
  }

 protected:
  const QueryFilter& filter_;
  const Ray& ray_;
};

class ClosestRay : public RayQuery {
 public:
  using RayQuery::RayQuery;
  // Shrinking m_closestHitFraction lets Bullet skip whatever lies farther away. m_collisionObject
  // must be set too, because hasHit() looks at nothing else.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = MakeHit(filter_.impl, r, normalInWorld, ray_);
    return r.m_hitFraction;
  }
  RayHit hit;
};

// Collects one hit per collider. m_closestHitFraction is never lowered, so a near hit does not
// hide those behind it; RaycastAll sorts the list afterwards.
class AllRays : public RayQuery {
 public:
  AllRays(const QueryFilter& filter, const Ray& ray, std::vector<RayHit>& out) : RayQuery(filter, ray), out_(out) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    m_collisionObject = r.m_collisionObject;
    RayHit hit = MakeHit(filter_.impl, r, normalInWorld, ray_);
    // A mesh reports every triangle it crosses; keep its nearest.
    auto same = std::find_if(out_.begin(), out_.end(), [&](const RayHit& h) { return h.collider == hit.collider; });
    if (same == out_.end()) out_.push_back(hit);
    else if (hit.distance < same->distance) *same = hit;
    return m_closestHitFraction;
  }

 private:
  std::vector<RayHit>& out_;
};

// Gathers the colliders that touch the query sphere, each once, however many contact points Bullet
// reports for it.
class SphereOverlap : public btCollisionWorld::ContactResultCallback {
 public:
  SphereOverlap(const QueryFilter& filter, const btCollisionObject* query, std::vector<ColliderHandle>& out)
      : filter_(filter), query_(query), out_(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accept(proxy) != nullptr; }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports points that are close but still apart; a positive distance is such a
    // gap.
    if (cp.getDistance() > 0.0f) return 0;
    // The query sphere may come as either side of the pair.
    const btCollisionObject* other = w0->getCollisionObject() == query_ ? w1->getCollisionObject() : w0->getCollisionObject();
    int index = other->getUserIndex();
    if (index < 0) return 0;
    ColliderHandle h = filter_.impl.HandleOf(static_cast<uint32_t>(index));
    if (std::find(out_.begin(), out_.end(), h) == out_.end()) out_.push_back(h);
    return 0;
  }

 private:
  const QueryFilter& filter_;
  const btCollisionObject* query_;
  std::vector<ColliderHandle>& out_;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float length,
                                                uint32_t layerMask, QueryTriggers triggers) const {
  std::optional<Ray> ray = MakeRay(origin, direction, length);
  if (!ray) return std::nullopt;
  QueryFilter filter{*impl_, layerMask, triggers};
  ClosestRay query(filter, *ray);
  impl_->world->rayTest(ray->from, ray->to, query);
  if (!query.hasHit()) return std::nullopt;
  return query.hit;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float length, uint32_t layerMask,
                              std::vector<RayHit>& out, QueryTriggers triggers) const {
  // Emptied before the ray is checked, so a degenerate ray leaves no hits of an earlier call
  // behind.
  out.clear();
  std::optional<Ray> ray = MakeRay(origin, direction, length);
  if (!ray) return;
  QueryFilter filter{*impl_, layerMask, triggers};
  AllRays query(filter, *ray, out);
  impl_->world->rayTest(ray->from, ray->to, query);
  std::sort(out.begin(), out.end(), [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
}

void PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                                 std::vector<ColliderHandle>& out, QueryTriggers triggers) {
  out.clear();
  if (!std::isfinite(radius) || radius < 0.0f) return;
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z)) return;
  // One sphere object is reused by all overlap queries, so a query must not start inside another.
  // A radius of 0 is raised to 1e-4 and acts as a point test.
  impl_->querySphere->setUnscaledRadius(std::max(radius, 1e-4f));
  impl_->queryObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  QueryFilter filter{*impl_, layerMask, triggers};
  SphereOverlap query(filter, impl_->queryObject.get(), out);
  // The sphere itself is never added to the world; contactTest checks it against the world's
  // objects from outside.
  impl_->world->contactTest(impl_->queryObject.get(), query);
}

}  // namespace hb
