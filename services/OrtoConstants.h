// Keys of the ad document, the server addresses and the packaged document name.
#pragma once

namespace hb {

// Gathers the strings shared by code that deals with the ad document, so that each spelling lives
// in one place. The values, not the constant names, have to match the document, and JSON names are
// case-sensitive. As static constexpr members they are implicitly inline, so no .cpp definition is
// needed. Being plain char pointers, two of them must be compared by content and not with ==.
struct OrtoConstants {
  static constexpr const char* KEY_OrtoLogs = "OrtoLogs";
  static constexpr const char* KEY_AllEnabled = "AllEnabled";
  static constexpr const char* KEY_TestMode = "TestMode";
  // The constant's capitals differ from its value: the key is "AdType".
  static constexpr const char* KEY_ADTYPE = "AdType";
  static constexpr const char* KEY_AdIDs = "AdIDs";
  // The key is spelled "BanerAd", with one "n" in the middle, and so is its numbered sibling. A
  // document that says "BannerAd" would not match.
  static constexpr const char* KEY_BanerAd = "BanerAd";
  static constexpr const char* KEY_BanerAd2 = "BanerAd2";
  static constexpr const char* KEY_Interstitial = "Interstitial";
  static constexpr const char* KEY_Rewarded = "Rewarded";
  static constexpr const char* KEY_NativeRect = "NativeRect";
  static constexpr const char* KEY_Enabled = "Enabled";
  static constexpr const char* KEY_Position = "Position";
  static constexpr const char* KEY_Size = "Size";
  static constexpr const char* KEY_Network = "Network";
  // Starts with a small letter, unlike the keys around it, so "Placeholder" would be a different
  // key.
  static constexpr const char* KEY_placeholder = "placeholder";

  // Default server base URLs. They cannot resolve: deployments set the real
  // ones with --domain-url, so an offline start falls back at once.
  static constexpr const char* KEY_TARVO_DOT_COM = "https://tarvo.invalid/";
  // Each base ends in "/" because a folder such as "OrtoAnalytics/" is appended to it with no
  // separator in between.
  static constexpr const char* KEY_MERIX_DOT_COM = "https://merix.invalid/";
  static constexpr const char* KEY_SOLAN_DOT_COM = "https://solan.invalid/";
  static constexpr const char* KEY_BRUNE_DOT_COM = "https://brune.invalid/";

  // Position names put the vertical part before the horizontal one and spell "Centre" the British
  // way; "TopCenter" is a different string.
  static constexpr const char* KEY_BannerPos_TopRight = "TopRight";
  static constexpr const char* KEY_BannerPos_TopLeft = "TopLeft";
  static constexpr const char* KEY_BannerPos_TopCentre = "TopCentre";
  static constexpr const char* KEY_BannerPos_BottomRight = "BottomRight";
  static constexpr const char* KEY_BannerPos_BottomLeft = "BottomLeft";
  static constexpr const char* KEY_BannerPos_BottomCentre = "BottomCentre";
  // Sizes are given by name and not by pixel dimensions. "Banner" here is a size, separate from
  // the "BanerAd" keys above.
  static constexpr const char* KEY_BannerSize_Banner = "Banner";
  static constexpr const char* KEY_BannerSize_MediumRectangle = "MediumRectangle";
  static constexpr const char* KEY_BannerSize_IABBanner = "IABBanner";
  static constexpr const char* KEY_BannerSize_Leaderboard = "Leaderboard";
  static constexpr const char* KEY_BannerSize_SmartBanner = "SmartBanner";

  // Network names, as opposed to "Network" above, which is a key.
  static constexpr const char* KEY_Admob = "Admob";
  static constexpr const char* KEY_Unity = "Unity";
  static constexpr const char* KEY_OrtoAds = "OrtoAds";
  static constexpr const char* KEY_Facebook = "Facebook";
  static constexpr const char* KEY_IronSource = "IronSource";
  static constexpr const char* KEY_Applovin = "Applovin";
  static constexpr const char* KEY_Vungle = "Vungle";
  static constexpr const char* KEY_Mopub = "Mopub";

  // Identifier keys cannot be built from the network names: "Applovin" goes with "AppLovinSDKKey",
  // and others shorten the prefix, as in "FBBannerID" and "ISAPPID". Keep each one written out in
  // full.
  static constexpr const char* KEY_AdmobAppID = "AdmobAppID";
  static constexpr const char* KEY_AdmobBannerID = "AdmobBannerID";
  // Differs from the key before it by the final "2" alone, so the two are easy to swap by mistake.
  static constexpr const char* KEY_AdmobBannerID2 = "AdmobBannerID2";
  static constexpr const char* KEY_AdmobInterstitialID = "AdmobInterstitialID";
  static constexpr const char* KEY_AdmobInterstitialIDHigh = "AdmobInterstitialIDHigh";
  static constexpr const char* KEY_AdmobRewardedID = "AdmobRewardedID";
  static constexpr const char* KEY_AdmobNativeRectID = "AdmobNativeRectID";
  static constexpr const char* KEY_UnityAppID = "UnityAppID";
  static constexpr const char* KEY_FBBannerID = "FBBannerID";
  static constexpr const char* KEY_FBInterID = "FBInterID";
  static constexpr const char* KEY_FBRewardedID = "FBRewardedID";
  static constexpr const char* KEY_ISAPPID = "ISAPPID";
  static constexpr const char* KEY_AppLovinSDKKey = "AppLovinSDKKey";
  static constexpr const char* KEY_VungleAppID = "VungleAppID";
  static constexpr const char* KEY_MopubBannerID = "MopubBannerID";
  static constexpr const char* KEY_MopubInterstitialID = "MopubInterstitialID";
  static constexpr const char* KEY_MopubRewardedID = "MopubRewardedID";

  // The "PH" in these constant names is not part of the value: KEY_PHSettingsBtn is "SettingsBtn".
  // That text equals an OrtoAnalyticsEvent enumerator name, but the event's wire name is
  // "settings_btn_click", so the two are not interchangeable.
  static constexpr const char* KEY_PHMainMenuPlay = "MainMenuPlay";
  static constexpr const char* KEY_PHLvlSelectNext = "LvlSelectNext";
  static constexpr const char* KEY_PHItemSelectNext = "ItemSelectNext";
  static constexpr const char* KEY_PHGamePlayComplete = "GamePlayComplete";
  static constexpr const char* KEY_PHGamePlayFail = "GamePlayFail";
  static constexpr const char* KEY_PHSettingsBtn = "SettingsBtn";
  static constexpr const char* KEY_PHHomeBtn = "HomeBtn";
  static constexpr const char* KEY_PHRetryBtn = "RetryBtn";
  static constexpr const char* KEY_PHPauseBtn = "PauseBtn";
  static constexpr const char* KEY_PHLocation1 = "Location1";
  static constexpr const char* KEY_PHLocation2 = "Location2";
  static constexpr const char* KEY_PHLocation3 = "Location3";
  static constexpr const char* KEY_PHLocation4 = "Location4";
  // Rewarded placements carry "Rewarded" in the value, which keeps "RewardedLocation1" apart from
  // the plain "Location1". There are three numbered rewarded locations against four plain ones.
  static constexpr const char* KEY_PHMainMenuRewarded = "MainMenuRewarded";
  static constexpr const char* KEY_PHLvlSelectionRewarded = "LvlSelectionRewarded";
  static constexpr const char* KEY_PHItemSelectionRewarded = "ItemSelectionRewarded";
  static constexpr const char* KEY_PHLvlRetryRewarded = "LvlRetryRewarded";
  static constexpr const char* KEY_PHRewardedLocation1 = "RewardedLocation1";
  static constexpr const char* KEY_PHRewardedLocation2 = "RewardedLocation2";
  static constexpr const char* KEY_PHRewardedLocation3 = "RewardedLocation3";

  // A bare resource name without folder or extension, separate from the packaged analytics
  // document.
  static constexpr const char* FILE_PATH_ADSDATA = "AdsData";
};

}  // namespace hb
