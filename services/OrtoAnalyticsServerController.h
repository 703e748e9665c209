// Fetches the analytics document and applies it to the analytics manager.
#pragma once

namespace hb {

class OrtoAnalyticsServerController {
 public:
  static OrtoAnalyticsServerController& Instance();
};

}  // namespace hb
