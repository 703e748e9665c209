// Character motion: an upright capsule swept through the world, sliding along
// what it meets. Each piece of a move goes up (step offset), across, then
// down again, so small steps are climbed and the ground is found.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace hb {

namespace {

// Gap kept between the capsule and what it touches, so the next sweep does
// not start in contact.
constexpr float kSkin = 0.01f;
constexpr int kSlideIterations = 4;
constexpr int kMaxPieces = 16;
// A surface facing down more than this is a ceiling.
constexpr float kCeilingY = -0.1f;

class CapsuleSweep : public btCollisionWorld::ConvexResultCallback {
 public:
  CapsuleSweep(const PhysicsWorld::Impl& impl, int self, int layer, uint32_t group, const btVector3& dir)
      : impl_(impl), self_(self), layer_(layer), group_(group), dir_(dir) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == self_) return false;
    const ColliderSlot* s = impl_.SlotOf(o);
    return s && !s->trigger && impl_.Collide(layer_, s->layer) && (group_ == 0 || s->group != group_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() < 1e-12f) return m_closestHitFraction;
    n.normalize();
    // A surface the capsule is moving away from does not hold it back.
    if (n.dot(dir_) > -1e-4f) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      normal = n;
    }
    return m_closestHitFraction;
  }

  btVector3 normal{0, 1, 0};

 private:
  const PhysicsWorld::Impl& impl_;
  int self_;
  int layer_;
  uint32_t group_;
  btVector3 dir_;
};

struct CapsuleMover {
  const PhysicsWorld::Impl& impl;
  const ColliderSlot& slot;
  int self;
  float cosSlopeLimit;
  CapsuleMove& out;

  // Sweeps from c along d; the distance travelled before the hit (less the
  // skin) and its normal, or the full length with no hit.
  bool Sweep(const btVector3& c, const btVector3& d, float& travel, btVector3& normal) const {
    float len = d.length();
    travel = len;
    if (len < 1e-6f) return false;
    CapsuleSweep sweep(impl, self, slot.layer, slot.group, d / len);
    btTransform from(btQuaternion::getIdentity(), c);
    btTransform to(btQuaternion::getIdentity(), c + d);
    impl.world->convexSweepTest(static_cast<const btConvexShape*>(slot.shape.get()), from, to, sweep);
    if (!sweep.hasHit()) return false;
    travel = std::max(0.0f, sweep.m_closestHitFraction * len - kSkin);
    normal = sweep.normal;
    return true;
  }

  bool Walkable(const btVector3& n) const { return n.y() >= cosSlopeLimit; }

  enum class Pass { Side, Down };

  btVector3 Slide(btVector3 c, btVector3 d, Pass pass) {
    const btVector3 wanted = d;
    for (int i = 0; i < kSlideIterations; ++i) {
      float len = d.length();
      if (len < 1e-6f) break;
      btVector3 dir = d / len;
      float travel;
      btVector3 n;
      if (!Sweep(c, d, travel, n)) {
        c += d;
        break;
      }
      c += dir * travel;
      if (pass == Pass::Down) {
        if (Walkable(n)) {
          out.grounded = true;
          break;
        }
      } else if (n.y() < kCeilingY) {
        out.collidedAbove = true;
      } else if (!Walkable(n)) {
        // Too steep to walk up: treat it as an upright wall.
        out.collidedSides = true;
        n.setY(0);
        if (n.length2() < 1e-8f) break;
        n.normalize();
      }
      btVector3 rest = d - dir * travel;
      rest -= n * rest.dot(n);
      if (rest.dot(wanted) <= 1e-9f) break;
      d = rest;
    }
    return c;
  }

  btVector3 Piece(btVector3 c, const btVector3& d, float stepOffset) {
    const btVector3 up(0, 1, 0);
    float rise = std::max(0.0f, static_cast<float>(d.y()));
    float fall = std::max(0.0f, static_cast<float>(-d.y()));
    btVector3 across(d.x(), 0, d.z());
    float stepUp = across.length2() > 1e-12f ? stepOffset : 0.0f;

    float climbed = 0;
    if (rise + stepUp > 0) {
      float travel;
      btVector3 n;
      bool hit = Sweep(c, up * (rise + stepUp), travel, n);
      c += up * travel;
      if (hit && travel < rise) out.collidedAbove = true;
      climbed = std::max(0.0f, travel - rise);
    }

    c = Slide(c, across, Pass::Side);

    // Come down by what was climbed plus the fall, and look a skin further
    // to tell whether the capsule stands on something.
    float drop = fall + climbed;
    float travel;
    btVector3 n;
    out.grounded = false;
    if (!Sweep(c, -up * (drop + 2 * kSkin), travel, n)) {
      c -= up * drop;
      return c;
    }
    c -= up * travel;
    if (Walkable(n)) {
      out.grounded = true;
    } else if (drop > travel) {
      // A steep face underneath: slide the rest of the way down along it.
      btVector3 rest = -up * (drop - travel);
      rest -= n * rest.dot(n);
      c = Slide(c, rest, Pass::Down);
    }
    return c;
  }
};

}  // namespace

CapsuleMove PhysicsWorld::MoveCapsule(ColliderHandle h, const glm::vec3& displacement, float stepOffset,
                                      float slopeLimitDeg) {
  CapsuleMove out;
  ColliderSlot* s = impl_->Find(h);
  if (!s) return out;
  out.position = Position(h);
  if (s->kind != ShapeKind::Capsule || !std::isfinite(displacement.x) || !std::isfinite(displacement.y) ||
      !std::isfinite(displacement.z))
    return out;

  float fullHeight = 2.0f * (s->halfSegment + s->radius);
  stepOffset = std::isfinite(stepOffset) ? std::clamp(stepOffset, 0.0f, fullHeight) : 0.0f;
  slopeLimitDeg = std::isfinite(slopeLimitDeg) ? std::clamp(slopeLimitDeg, 0.0f, 90.0f) : 45.0f;
  float cosLimit = std::cos(glm::radians(slopeLimitDeg)) - 1e-4f;

  glm::quat rot = Rotation(h);
  glm::vec3 offset = rot * (s->centre + s->shapeOffset);
  btVector3 c = ToBt(out.position + offset);

  // Pieces no longer than the radius keep slides faithful on long moves;
  // the sweeps themselves never tunnel.
  float len = glm::length(displacement);
  int pieces = std::clamp(static_cast<int>(std::ceil(len / std::max(s->radius, 1e-3f))), 1, kMaxPieces);
  btVector3 piece = ToBt(displacement / static_cast<float>(pieces));

  CapsuleMover mover{*impl_, *s, static_cast<int>(h.index - 1), cosLimit, out};
  for (int i = 0; i < pieces; ++i) c = mover.Piece(c, piece, stepOffset);

  out.position = ToGlm(c) - offset;
  SetTransform(h, out.position, rot);
  return out;
}

}  // namespace hb
