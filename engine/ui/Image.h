// A picture: a sprite tinted by `color`, shown only up to `fillAmount` along
// `fillMethod` (health and stamina bars). `overrideSprite`, when set, is shown
// instead of `sprite` and leaves the scene's sprite untouched.
#pragma once

#include <memory>

#include "engine/core/Enum.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UnitInterval.h"

namespace hb {

enum class FillMethod { Horizontal, Vertical, Radial360 };
HB_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial360)

class Image : public Graphic {
  HB_COMPONENT(Image)
 public:
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Sprite> overrideSprite;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0: fills from the left / bottom / top of a circle
  bool preserveAspect = false;

  // Always within 0..1: larger values read as 1, smaller (and NaN) as 0.
  float fillAmount() const { return fill_.value; }
  void SetFillAmount(float amount) { fill_.value = UnitInterval::Clamp(amount); }
  // What is on screen: the override when there is one.
  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

  static void Describe(TypeBuilder<Image>& t);

 private:
  UnitInterval fill_;
};

}  // namespace hb
