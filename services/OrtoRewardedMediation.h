// Rewarded-video placements, in document order.
#pragma once

#include <vector>

#include "services/PlaceHolder.h"

namespace hb {

struct OrtoRewardedMediation {
  std::vector<PlaceHolder> _placeHolder;

  static void Reflect(TypeBuilder<OrtoRewardedMediation>& t);
};

}  // namespace hb
