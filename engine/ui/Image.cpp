/*
 * Registers the image's fields on top of Graphic's; the fill goes in as a UnitInterval, whose
 * codec clamps on loading, so 1.5 becomes 1.
 */
#include "engine/ui/Image.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

HB_REGISTER(Image) { Image::Describe(t); }

void Image::Describe(TypeBuilder<Image>& t) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("overrideSprite", &Image::overrideSprite)
      .Field("fillAmount", &Image::fill_)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("preserveAspect", &Image::preserveAspect)
      .Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace hb
