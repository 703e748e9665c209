// Opens the platform store's page of the installed game.
#pragma once

#include <string>

namespace hb {

struct OrtoNativeRateUs {
  static constexpr const char* kStoreDeepLink = "market://details?id=";
  static void openNativeRateUs();
};

}  // namespace hb
