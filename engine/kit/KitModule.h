// The kit's services join a new engine after the engine's own, in this
// order; the game's services take keys from kEnd on.
#pragma once

#include "engine/core/Engine.h"

namespace hb {

struct KitServiceOrder {
  static constexpr int kAdScreen = ServiceOrder::kEngineEnd + 100;
  static constexpr int kMobileAds = ServiceOrder::kEngineEnd + 200;
  static constexpr int kPlacementAds = ServiceOrder::kEngineEnd + 300;
  static constexpr int kAnalytics = ServiceOrder::kEngineEnd + 400;
  static constexpr int kNativeAlert = ServiceOrder::kEngineEnd + 500;
  static constexpr int kWallClock = ServiceOrder::kEngineEnd + 600;
  static constexpr int kEnd = ServiceOrder::kEngineEnd + 1000;
};

void RegisterKit(class Registry& registry);

}  // namespace hb
