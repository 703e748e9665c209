// A reset zone: whatever enters it (the horse, a wolf, a cart) is put back
// at `startPos`, facing as it was.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class vResetPos : public Component {
  HB_COMPONENT(vResetPos)
 public:
  Ref<GameObject> startPos;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace hb
