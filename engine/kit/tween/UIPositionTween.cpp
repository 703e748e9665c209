/*
 * Each enable records a start position and resets the clock, then Update blends from there to the
 * target until the run ends.
 */
#include "engine/kit/tween/UIPositionTween.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

namespace {

// Flat at both ends: 0.25 gives about 0.156 and 0.5 gives 0.5.
float EaseInOut(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void UIPositionTween::OnEnable() {
  RectTransform& r = gameObject()->EnsureRect();
  if (useFrom) r.anchoredPosition = from;
  // Read after the optional jump, so it holds whichever start applies.
  start_ = r.anchoredPosition;
  elapsed_ = 0;
  running_ = true;
}

void UIPositionTween::Update() {
  if (!running_) return;
  elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  // During the delay the quotient is negative and clamps to 0, holding the object at its start.
  // Without a duration it jumps once the delay has passed.
  float t = duration > 0 ? std::clamp((elapsed_ - delay) / duration, 0.0f, 1.0f) : (elapsed_ >= delay ? 1.0f : 0.0f);
  gameObject()->EnsureRect().anchoredPosition = start_ + (to - start_) * EaseInOut(t);
  if (t >= 1) running_ = false;
}

HB_REGISTER(UIPositionTween) {
  t.Field("to", &UIPositionTween::to)
      .Field("from", &UIPositionTween::from)
      .Field("useFrom", &UIPositionTween::useFrom)
      .Field("duration", &UIPositionTween::duration)
      .Field("delay", &UIPositionTween::delay)
      .Field("ignoreTimeScale", &UIPositionTween::ignoreTimeScale);
}

}  // namespace hb
