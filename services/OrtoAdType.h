// All mediation settings of the ad manager.
#pragma once

#include "services/OrtoBannerMediation.h"
#include "services/OrtoInterstitialMediation.h"
#include "services/OrtoNativeRectMediation.h"
#include "services/OrtoRewardedMediation.h"

namespace hb {

// Groups the settings by ad format for OrtoAdsManager to read; the two banner records give each
// banner its own switch, size, position and network order.
struct OrtoAdType {
  OrtoBannerMediation _ortoBannerMediation;
  OrtoBannerMediation _ortoBannerMediation2;
  OrtoInterstitialMediation _ortoInterstitialMediation;
  OrtoRewardedMediation _ortoRewardedMediation;
  OrtoNativeRectMediation _ortoNativeRectMediation;

  static void Reflect(TypeBuilder<OrtoAdType>& t);
};

}  // namespace hb
