// On a body part: passes every collision it starts on to the top of its
// hierarchy as "OnRagdollCollisionEnter".
#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace hb {

class CollisionMessage : public Component {
  HB_COMPONENT(CollisionMessage)
 public:
  Ref<Transform> root;  // set on the first frame

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace hb
