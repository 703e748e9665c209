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

  static void Reflect(TypeBuilder<OrtoAdNetworkIDS>& t) {
    using R = OrtoAdNetworkIDS;
    t.Field("_admobAppID", &R::_admobAppID)
        .Field("_admobBannerID", &R::_admobBannerID)
        .Field("_admobBannerID2", &R::_admobBannerID2)
        .Field("_admobInterstitialID", &R::_admobInterstitialID)
        .Field("_admobInterstitialIDHigh", &R::_admobInterstitialIDHigh)
        .Field("_admobRewardedID", &R::_admobRewardedID)
        .Field("_admobNativeRectID", &R::_admobNativeRectID)
        .Field("_unityAppID", &R::_unityAppID)
        .Field("_fbBannerID", &R::_fbBannerID)
        .Field("_fbInterID", &R::_fbInterID)
        .Field("_fbRewardedID", &R::_fbRewardedID)
        .Field("_ISAPPID", &R::_ISAPPID)
        .Field("_AppLovinSDKKey", &R::_AppLovinSDKKey)
        .Field("_VungleAppID", &R::_VungleAppID)
        .Field("_MopubBannerID", &R::_MopubBannerID)
        .Field("_MopubInterstitialID", &R::_MopubInterstitialID)
        .Field("_MopubRewardedID", &R::_MopubRewardedID);
  }
};

}  // namespace hb
