/*
 * Keeps a slider's value inside its range and moves the fill and handle anchors to match. The
 * setters meet in Store, which constrains, saves, shows and then notifies. Awake does the same
 * without notifying.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

HB_REGISTER(Slider) { Slider::Describe(t); }

void Slider::Describe(TypeBuilder<Slider>& t) {
  t.Base<Selectable>()
      .Field("value", &Slider::value_)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Method("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // std::clamp would let NaN through, so it becomes the lower bound first.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding can leave the range, hence the second clamp: for 0.5 to 2.5, a value of 2.5 rounds to
  // 3 and becomes 2.
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

void Slider::Store(float v, bool notify) {
  v = Constrain(v);
  bool changed = v != value();
  value_ = v;
  Show();
  if (changed && notify) onValueChanged.Fire(v);
}

void Slider::SetValue(float v) { Store(v, true); }
void Slider::SetValueWithoutNotify(float v) { Store(v, false); }

float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  if (span == 0 || !std::isfinite(span)) return 0;
  // Also holds when minValue is the larger: from 10 to 0, a value of 8 gives -2 / -10 = 0.2.
  return std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Awake() {
  value_ = Constrain(value_);
  Show();
}

void Slider::Show() {
  float t = normalizedValue();
  if (GameObject* f = fillRect.get()) {
    RectTransform& r = f->EnsureRect();
    r.anchorMin.x = 0;
    r.anchorMax.x = t;
  }
  if (GameObject* h = handleRect.get()) {
    RectTransform& r = h->EnsureRect();
    r.anchorMin.x = r.anchorMax.x = t;
  }
}

}  // namespace hb
