// A banner slot: whether it runs, where, how big, and the networks in priority order.
#pragma once

#include <vector>

#include "engine/core/Reflection.h"
#include "services/AdNetworkName.h"
#include "services/BannerPosition.h"
#include "services/BannerSize.h"

namespace hb {

struct OrtoBannerMediation {
  bool _isEnabled = false;
  // A fresh record holds 0 in both, as the document reader expects.
  BannerPosition _position = static_cast<BannerPosition>(0);
  BannerSize _size = static_cast<BannerSize>(0);
  std::vector<AdNetworkName> _adNetworkName;

  static void Reflect(TypeBuilder<OrtoBannerMediation>& t);
};

}  // namespace hb
