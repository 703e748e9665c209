// How the simulated placement ads network behaves.
#pragma once

#include <set>
#include <string>

namespace hb {

struct PlacementAdsSettings {
  double loadSeconds = 0.5;  // real time from a load to the ready notification
  bool failAllLoads = false;
  std::set<std::string> failingPlacements;
  double videoSeconds = 5;  // the skippable "video" placement and any other
  double rewardedSeconds = 15;
  std::string rewardedPlacement = "rewardedVideo";  // the one that must be watched to the end
  std::string defaultPlacement = "video";           // what Show() without a name plays
};

}  // namespace hb
