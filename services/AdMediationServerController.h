// Fetches the remote ad document and applies it to the ad manager.
#pragma once

namespace hb {

class AdMediationServerController {
 public:
  static AdMediationServerController& Instance();
};

}  // namespace hb
