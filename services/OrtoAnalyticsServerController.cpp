#include "services/OrtoAnalyticsServerController.h"

#include "services/OrtoServices.h"

namespace hb {

OrtoAnalyticsServerController& OrtoAnalyticsServerController::Instance() {
  static OrtoAnalyticsServerController detached;  // stateless stand-in when no engine runs
  OrtoServices* s = OrtoServices::Current();
  return s ? s->analyticsServer() : detached;
}

}  // namespace hb
