// Identifiers of the analytics back ends.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

struct OrtoAdAnalyticsIDS {
  std::string _FlurryID;     // key of the first back end; empty: that back end stays off
  std::string _OneSignalID;  // kept only

  static void Reflect(TypeBuilder<OrtoAdAnalyticsIDS>& t);
};

}  // namespace hb
