// How the simulated mobile ads network behaves: load time, failures, ad
// lengths, and the sample identifiers it publishes for test mode.
#pragma once

#include <set>
#include <string>

namespace hb {

struct MobileAdsSettings {
  double loadSeconds = 0.5;        // real time from a load request to its notification
  bool failAllLoads = false;       // every load fails ("No fill")
  std::set<std::string> failingUnits;  // loads of these unit identifiers fail
  double interstitialSeconds = 5;  // length of a full-screen ad
  double rewardedSeconds = 15;
  std::string sampleAppId = "sample-mobile-app~0000000000";
  std::string sampleBannerId = "sample-mobile-banner/0000000001";
  std::string sampleInterstitialId = "sample-mobile-interstitial/0000000002";
  std::string sampleRewardedId = "sample-mobile-rewarded/0000000003";
};

}  // namespace hb
