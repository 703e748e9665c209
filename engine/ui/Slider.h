// A value picked between `minValue` and `maxValue` by dragging along the
// widget, left to right. `value` never reads outside the range, whatever
// the scene or code wrote. `fillRect` and `handleRect`, when set, follow the
// value through their anchors.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace hb {

class Slider : public Selectable {
  HB_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<GameObject> fillRect;
  Ref<GameObject> handleRect;
  Signal<float> onValueChanged;

  float value() const { return Constrain(value_); }
  // Notifies value-changed when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0..1 along the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void Awake() override;

  static void Describe(TypeBuilder<Slider>& t);

 private:
  float Constrain(float v) const;
  void Store(float v, bool notify);
  void Show();

  float value_ = 0;
};

}  // namespace hb
