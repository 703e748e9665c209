// A melee enemy: it waits until its target comes within `sightRadius`, then
// walks toward it over the ground plane and, once within `attackRange`, hits
// it every `attackInterval` seconds by sending `damageMessage` with `damage`
// to the target's object. Disabling the component stops the enemy where it
// stands, and so does StandDown (for good, the component staying enabled);
// it moves on scaled time, so time scale 0 freezes it too.
#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class Animator;

enum class EnemyState { Idle, Chasing, Attacking };
HB_ENUM_NAMES(EnemyState, Idle, Chasing, Attacking)

class EnemyAI : public Component {
  HB_COMPONENT(EnemyAI)
 public:
  // What every frame reads comes first, so that it shares cache lines.
  Ref<GameObject> target;  // none: the first active object tagged `targetTag`
  float sightRadius = 20;
  float attackRange = 2;
  float moveSpeed = 3;      // units per second
  float turnSpeed = 360;    // degrees per second
  int damage = 10;
  float attackInterval = 1.5f;  // seconds between hits, the first one too

 private:
  int speedParam_ = -1;
  EnemyState state_ = EnemyState::Idle;
  float attackTimer_ = 0;
  float writtenSpeed_ = 0;  // the last Speed this wrote
  bool watching_ = false;   // the animator reports its changes here
  bool animatorChanged_ = true;
  bool hasAttackParam_ = false;
  bool down_ = false;
  int hits_ = 0;
  uint64_t writtenRevision_ = ~0ull;  // the animator's revision right after
  // Read only when something changed, so it may start a new cache line.
  Ref<Animator> animator_;

 public:
  std::string targetTag = "Player";
  std::string damageMessage = "DamagePlayer";

  EnemyState state() const { return state_; }
  int hitsDealt() const { return hits_; }
  // A beaten enemy neither chases nor hits again, while its death plays out.
  void StandDown();
  bool standingDown() const { return down_; }

  ~EnemyAI() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Face(const Vector3& flatDir, float dt);
  void SetSpeedParam(float v);
};

}  // namespace hb
