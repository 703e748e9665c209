/*
 * Binds the banner slot's fields to name strings for reflection, covering its switch, position,
 * size and network list.
 */
#include "services/OrtoBannerMediation.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void OrtoBannerMediation::Reflect(TypeBuilder<OrtoBannerMediation>& t) {
  t.Field("_isEnabled", &OrtoBannerMediation::_isEnabled)
      .Field("_position", &OrtoBannerMediation::_position)
      .Field("_size", &OrtoBannerMediation::_size)
      .Field("_adNetworkName", &OrtoBannerMediation::_adNetworkName);
}

}  // namespace hb
