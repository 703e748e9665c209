// Identifiers of the ad networks. An empty text means not configured (the
// document's missing values arrive as empty texts).
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

struct OrtoAdNetworkIDS {
  std::string _admobAppID, _admobBannerID, _admobBannerID2, _admobInterstitialID, _admobInterstitialIDHigh,
      _admobRewardedID, _admobNativeRectID, _unityAppID, _fbBannerID, _fbInterID, _fbRewardedID, _ISAPPID,
      _AppLovinSDKKey, _VungleAppID, _MopubBannerID, _MopubInterstitialID, _MopubRewardedID;

  static void Reflect(TypeBuilder<OrtoAdNetworkIDS>& t);
};

}  // namespace hb
