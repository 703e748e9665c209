#include "engine/kit/alert/NativeAlert.h"

namespace hb {

HB_ENGINE_SERVICE(NativeAlert, 540) { engine.Provide(std::make_shared<NativeAlert>(engine)); }

NativeAlert* NativeAlert::Current() {
  Engine* e = Engine::Current();
  return e ? e->Get<NativeAlert>() : nullptr;
}

void NativeAlert::ShowAlertBox(const std::string& message) {
  visible_ = true;
  message_ = message;
  ++shown_;
  engine_.log().Write(false, "Alert: " + message);
}

}  // namespace hb
