// All mediation settings of the ad manager.
#pragma once

#include "services/OrtoBannerMediation.h"
#include "services/OrtoInterstitialMediation.h"
#include "services/OrtoNativeRectMediation.h"
#include "services/OrtoRewardedMediation.h"

namespace hb {

struct OrtoAdType {
  OrtoBannerMediation _ortoBannerMediation;
  OrtoBannerMediation _ortoBannerMediation2;
  OrtoInterstitialMediation _ortoInterstitialMediation;
  OrtoRewardedMediation _ortoRewardedMediation;
  OrtoNativeRectMediation _ortoNativeRectMediation;

  static void Reflect(TypeBuilder<OrtoAdType>& t) {
    t.Field("_ortoBannerMediation", &OrtoAdType::_ortoBannerMediation)
        .Field("_ortoBannerMediation2", &OrtoAdType::_ortoBannerMediation2)
        .Field("_ortoInterstitialMediation", &OrtoAdType::_ortoInterstitialMediation)
        .Field("_ortoRewardedMediation", &OrtoAdType::_ortoRewardedMediation)
        .Field("_ortoNativeRectMediation", &OrtoAdType::_ortoNativeRectMediation);
  }
};

}  // namespace hb
