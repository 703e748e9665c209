// Registration of the engine/prefs module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

namespace hb {

void InstallPrefsService(Engine& engine);
void AddPrefsSteps(Registry& r);

void RegisterPrefs(Registry& r) {
  if (!r.Begin("Prefs")) return;
  r.Service(ServiceOrder::kPrefs, &InstallPrefsService);
  AddPrefsSteps(r);
}

}  // namespace hb
