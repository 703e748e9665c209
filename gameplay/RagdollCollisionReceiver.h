// Implemented by the components on a character's root that want the whole
// contact record of "OnRagdollCollisionEnter". Components that only register
// the operation by name get the body part's object instead.
#pragma once

#include "gameplay/RagdollCollision.h"

namespace hb {

class RagdollCollisionReceiver {
 public:
  virtual ~RagdollCollisionReceiver() = default;
  virtual void OnRagdollCollisionEnter(const RagdollCollision& hit) = 0;
};

}  // namespace hb
