#include "engine/kit/alert/NativeAlert.h"
#include "engine/core/Registry.h"

#include "engine/core/Engine.h"
#include "engine/core/ScenarioSteps.h"

namespace hb {

void InstallNativeAlertService(Engine& engine) { engine.Provide(std::make_shared<NativeAlert>(engine)); }

NativeAlert* NativeAlert::Of(Engine& engine) { return engine.Get<NativeAlert>(); }

void NativeAlert::ShowAlertBox(const std::string& message) {
  visible_ = true;
  message_ = message;
  ++shown_;
  engine_.log().Write(false, "Alert: " + message);
}

}  // namespace hb

// Scenario step: the player dismisses the alert box.
static bool DismissAlertStep(hb::ScenarioContext& ctx, const hb::ScenarioArgs& args, std::string& error) {
  hb::NativeAlert* alert = ctx.engine.Get<hb::NativeAlert>();
  if (!alert || !alert->visible()) {
    error = "expected an alert on screen, found none";
    return false;
  }
  alert->Dismiss();
  ctx.runFrames(1);
  return true;
}

namespace hb {

void AddNativeAlertSteps(Registry& r) { r.Step("dismiss-alert", "", &DismissAlertStep); }

}  // namespace hb
