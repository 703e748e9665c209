// Interstitial placements, in document order.
#pragma once

#include <vector>

#include "services/PlaceHolder.h"

namespace hb {

struct OrtoInterstitialMediation {
  std::vector<PlaceHolder> _placeHolder;

  static void Reflect(TypeBuilder<OrtoInterstitialMediation>& t);
};

}  // namespace hb
