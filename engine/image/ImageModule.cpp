// Registration of the engine/image module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

namespace hb {

void InstallImagesService(Engine& engine);

void RegisterImage(Registry& r) {
  if (!r.Begin("Image")) return;
  r.Service(ServiceOrder::kRender, &InstallImagesService);
}

}  // namespace hb
