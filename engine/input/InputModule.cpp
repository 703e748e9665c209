// Registration of the engine/input module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

namespace hb {

void InstallInputService(Engine& engine);
void AddInputSteps(Registry& r);

void RegisterInput(Registry& r) {
  if (!r.Begin("Input")) return;
  r.Service(ServiceOrder::kInput, &InstallInputService);
  AddInputSteps(r);
}

}  // namespace hb
