#include "services/AdMediationServerController.h"

#include "services/OrtoServices.h"

namespace hb {

AdMediationServerController& AdMediationServerController::Instance() {
  static AdMediationServerController detached;  // stateless stand-in when no engine runs
  OrtoServices* s = OrtoServices::Current();
  return s ? s->adMediationServer() : detached;
}

}  // namespace hb
