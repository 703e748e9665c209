// Plays a UI element's show animation each time the component is enabled:
// the element grows from `startScale` to the scale it was designed with,
// easing out over `duration`, and, when the object carries an Animation with
// a clip named `showClip`, that clip plays as well. UI keeps animating while
// the game is frozen unless `ignoreTimeScale` is off. Disabling it stops the
// show where it is.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class UIAnimator : public Component {
  HB_COMPONENT(UIAnimator)
 public:
  float startScale = 0;
  float duration = 0.25f;
  bool ignoreTimeScale = true;
  std::string showClip = "Show";

  bool showing() const { return showing_; }
  // Times the show has started since the scene loaded.
  int shows() const { return shows_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  Vector3 designed_{1, 1, 1};
  float elapsed_ = 0;
  bool showing_ = false;
  int shows_ = 0;
};

}  // namespace hb
