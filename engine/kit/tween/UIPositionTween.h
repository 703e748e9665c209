// Slides a UI object to `to` (its anchored position) each time the component
// is enabled: from `from` when `useFrom` is set, else from where it stands.
// It eases in and out over `duration` after `delay`; UI keeps moving while
// the game is frozen unless `ignoreTimeScale` is off. Disabling it stops the
// slide where it is.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class UIPositionTween : public Component {
  HB_COMPONENT(UIPositionTween)
 public:
  Vector2 to{0, 0};
  Vector2 from{0, 0};
  bool useFrom = false;
  float duration = 0.5f;
  float delay = 0;
  bool ignoreTimeScale = true;

  bool running() const { return running_; }

  void OnEnable() override;
  void Update() override;

 private:
  Vector2 start_{0, 0};
  float elapsed_ = 0;
  bool running_ = false;
};

}  // namespace hb
