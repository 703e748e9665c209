// What the placement ads network reports to its listeners.
#pragma once

#include <string>

namespace hb {

enum class PlacementShowResult { Finished, Skipped, Failed };

class PlacementAdsListener {
 public:
  virtual ~PlacementAdsListener() = default;
  virtual void OnPlacementReady(const std::string& placementId) = 0;
  virtual void OnPlacementDidFinish(const std::string& placementId, PlacementShowResult result) = 0;
  virtual void OnPlacementDidError(const std::string& message) = 0;
  virtual void OnPlacementDidStart(const std::string& placementId) = 0;
};

}  // namespace hb
