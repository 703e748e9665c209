// The platform alert box.
#pragma once

#include <string>

namespace hb {

struct OrtoNativeAlert {
  // Nothing is shown when the platform offers no alert.
  static void showAlertBox(const std::string& msg);
};

}  // namespace hb
