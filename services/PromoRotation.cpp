/*
 * Keeps the latest non-empty app list and steps a caller-owned index through it, so a replaced
 * list continues from the same position where that still fits.
 */
#include "services/PromoRotation.h"

namespace hb {

const AppDetails* PromoAt(const std::vector<AppDetails>& apps, int& index) {
  if (apps.empty()) return nullptr;
  if (index < 0 || index >= static_cast<int>(apps.size())) index = 0;
  return &apps[static_cast<size_t>(index)];
}

bool PromoRotation::Take(const std::vector<AppDetails>& apps) {
  if (apps.empty()) return false;
  apps_ = apps;
  if (started_) return false;
  started_ = true;
  return true;
}

const AppDetails* PromoRotation::Turn(int& index) const {
  const AppDetails* app = PromoAt(apps_, index);
  // With three apps, index 2 returns the third and wraps to 0.
  if (app) index = (index + 1) % static_cast<int>(apps_.size());
  return app;
}

Task PromoRotation::Run(std::function<void()> turn) {
  while (true) {
    turn();
    co_await RealSeconds{kSeconds};
  }
}

}  // namespace hb
