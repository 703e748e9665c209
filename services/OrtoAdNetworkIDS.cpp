/*
 * Binds each network identifier to a name spelled like its member. All are plain strings, so
 * pairing a name with the wrong member would still compile and would put one identifier in
 * another's place; a new member needs its own entry here before reflection can reach it.
 */
#include "services/OrtoAdNetworkIDS.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void OrtoAdNetworkIDS::Reflect(TypeBuilder<OrtoAdNetworkIDS>& t) {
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

}  // namespace hb
