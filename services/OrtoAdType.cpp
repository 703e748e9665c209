/*
 * Registers the mediation settings for each kind of ad under their member names; the two banner
 * settings are separate fields, so each is reached by its own name.
 */
#include "services/OrtoAdType.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void OrtoAdType::Reflect(TypeBuilder<OrtoAdType>& t) {
  t.Field("_ortoBannerMediation", &OrtoAdType::_ortoBannerMediation)
      .Field("_ortoBannerMediation2", &OrtoAdType::_ortoBannerMediation2)
      .Field("_ortoInterstitialMediation", &OrtoAdType::_ortoInterstitialMediation)
      .Field("_ortoRewardedMediation", &OrtoAdType::_ortoRewardedMediation)
      .Field("_ortoNativeRectMediation", &OrtoAdType::_ortoNativeRectMediation);
}

}  // namespace hb
