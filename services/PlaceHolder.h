// One configured placement: its name and the networks to try, in order.
#pragma once

#include <vector>

#include "engine/core/Reflection.h"
#include "services/AdNetworkName.h"
#include "services/PlaceholderName.h"

namespace hb {

struct PlaceHolder {
  PlaceholderName _placeholderName = PlaceholderName::NONE;
  std::vector<AdNetworkName> _adNetworkName;

  static void Reflect(TypeBuilder<PlaceHolder>& t);
};

}  // namespace hb
