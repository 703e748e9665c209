// A damaging object: a character (tagged "Player" or "Enemy") that runs into
// it is told to take `damage`, and to go limp when `activateRagdoll` is set.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class ObjectDamage : public Component {
  HB_COMPONENT(ObjectDamage)
 public:
  int damage = 10;
  bool activateRagdoll = false;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace hb
