/*
 * Scales the transform from a fraction of its designed size up to full size; enabling restarts the
 * run and Update advances it until the time is up.
 */
#include "engine/kit/tween/UIAnimator.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

// Must be read before OnEnable first shrinks the transform, or the reduced scale would become the
// target.
void UIAnimator::Awake() { designed_ = transform()->localScale(); }

void UIAnimator::OnEnable() {
  ++shows_;
  elapsed_ = 0;
  showing_ = true;
  transform()->SetLocalScale(designed_ * startScale);
  if (Animation* anim = GetComponent<Animation>(); anim && anim->clip(showClip)) anim->Play(showClip);
}

void UIAnimator::Update() {
  if (!showing_) return;
  elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  // A duration of zero or less finishes on the first Update.
  float t = duration > 0 ? std::min(elapsed_ / duration, 1.0f) : 1.0f;
  // Quadratic ease-out: halfway through, t = 0.5 gives 0.75.
  float eased = 1 - (1 - t) * (1 - t);
  float s = startScale + (1 - startScale) * eased;
  transform()->SetLocalScale(designed_ * s);
  if (t >= 1) showing_ = false;
}

HB_REGISTER(UIAnimator) {
  t.Field("startScale", &UIAnimator::startScale)
      .Field("duration", &UIAnimator::duration)
      .Field("ignoreTimeScale", &UIAnimator::ignoreTimeScale)
      .Field("showClip", &UIAnimator::showClip);
}

}  // namespace hb
