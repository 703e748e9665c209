// Ad networks of the mediation vocabulary.
#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace hb {

enum class AdNetworkName : int32_t {
  NONE = -1,
  ADMOB = 0,
  UNITY = 1,
  ORTOADS = 2,
  APPLOVIN = 3,
  FACEBOOK = 4,
  IRONSOURCE = 5,
  VUNGLE = 6,
  MOPUB = 7,
};
HB_ENUM_NAMES(AdNetworkName, NONE, ADMOB, UNITY, ORTOADS, APPLOVIN, FACEBOOK, IRONSOURCE, VUNGLE, MOPUB)

}  // namespace hb
