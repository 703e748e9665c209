#include "engine/kit/enemy/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace hb {

void EnemyAI::Start() {
  if (!target && !targetTag.empty()) target = gameObject()->world().FindWithTag(targetTag);
  if (Animator* a = gameObject()->GetComponentInChildren<Animator>(true)) {
    animator_ = a;
    speedParam_ = a->ParameterIndex("Speed");
    watching_ = speedParam_ >= 0 && a->Watch(&animatorChanged_);
    hasAttackParam_ = a->HasParameter("Attack");
  }
}

EnemyAI::~EnemyAI() {
  if (watching_)
    if (Animator* a = animator_.get()) a->Unwatch(&animatorChanged_);
}

void EnemyAI::Update() {
  if (down_) return;
  GameObject* t = target.get();
  if (!t || !t->activeInHierarchy()) {
    state_ = EnemyState::Idle;
    SetSpeedParam(0);
    return;
  }
  float dt = Time::deltaTime();
  Transform* self = transform();
  Vector3 pos = self->position();
  Vector3 to = t->transform()->position() - pos;
  to.y = 0;  // the chase stays on the ground plane
  float dist = glm::length(to);

  if (dist >= sightRadius) {
    state_ = EnemyState::Idle;
    attackTimer_ = 0;
    SetSpeedParam(0);
    return;
  }
  Vector3 dir = dist > 1e-5f ? to / dist : Vector3{0, 0, 0};
  Face(dir, dt);

  // The chase stops exactly at the attack range; rounding may leave it a hair
  // beyond, which must count as arrived or the enemy would creep for ever.
  constexpr float kArrived = 1e-3f;
  if (dist > attackRange + kArrived) {
    state_ = EnemyState::Chasing;
    attackTimer_ = 0;
    float step = std::min(moveSpeed * dt, dist - attackRange);
    self->SetPosition(pos + dir * step);
    SetSpeedParam(dt > 0 ? step / dt : 0);
    return;
  }

  state_ = EnemyState::Attacking;
  SetSpeedParam(0);
  attackTimer_ += dt;
  if (attackTimer_ + 1e-6f >= attackInterval) {
    attackTimer_ = 0;
    ++hits_;
    if (hasAttackParam_)
      if (Animator* a = animator_.get()) a->SetTrigger("Attack");
    t->SendMessage(damageMessage, damage);
  }
}

void EnemyAI::StandDown() {
  down_ = true;
  OnDisable();
}

void EnemyAI::OnDisable() {
  state_ = EnemyState::Idle;
  attackTimer_ = 0;
  SetSpeedParam(0);
}

void EnemyAI::Face(const Vector3& dir, float dt) {
  if (dir.x == 0 && dir.z == 0) return;
  Transform* self = transform();
  Vector3 fwd = self->forward();
  float current = std::atan2(fwd.x, fwd.z) * math::kRad2Deg;
  float wanted = std::atan2(dir.x, dir.z) * math::kRad2Deg;
  float delta = std::remainder(wanted - current, 360.0f);
  float maxStep = turnSpeed * dt;
  float turn = std::clamp(delta, -maxStep, maxStep);
  if (turn != 0) self->SetRotation(math::AngleAxis(current + turn, math::kUp));
}

void EnemyAI::SetSpeedParam(float v) {
  if (speedParam_ < 0) return;
  // Nothing has touched the animator since this wrote the same value: the
  // write would change nothing, and skipping it without looking at the
  // animator spares a crowd a cache miss or two per enemy and frame.
  if (watching_ && !animatorChanged_ && v == writtenSpeed_) return;
  Animator* a = animator_.get();
  if (!a) return;
  if (!watching_ && a->revision() == writtenRevision_ && v == writtenSpeed_) return;
  a->SetFloat(speedParam_, v);
  animatorChanged_ = false;
  writtenRevision_ = a->revision();
  writtenSpeed_ = v;
}

HB_REGISTER(EnemyAI) {
  t.Field("target", &EnemyAI::target)
      .Field("targetTag", &EnemyAI::targetTag)
      .Field("sightRadius", &EnemyAI::sightRadius)
      .Field("attackRange", &EnemyAI::attackRange)
      .Field("moveSpeed", &EnemyAI::moveSpeed)
      .Field("turnSpeed", &EnemyAI::turnSpeed)
      .Field("damage", &EnemyAI::damage)
      .Field("attackInterval", &EnemyAI::attackInterval)
      .Field("damageMessage", &EnemyAI::damageMessage);
}

}  // namespace hb
