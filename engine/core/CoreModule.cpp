// Registration of the engine/core module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

namespace hb {

void AddCoreSteps(Registry& r);

void RegisterCore(Registry& r) {
  if (!r.Begin("Core")) return;
  AddCoreSteps(r);
}

}  // namespace hb
