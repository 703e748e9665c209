// Registration of the engine/render module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace hb {

void AddMaterialLoaders();
void AddMeshLoaders();
void AddModelLoaders();
void AddSkinnedMeshRendererLoaders();
void InstallRenderService(Engine& engine);
void AddTextureLoaderLoaders();

void RegisterRender(Registry& r) {
  if (!r.Begin("Render")) return;
  r.Type<Camera>();
  r.Type<Light>();
  r.Type<MeshRenderer>();
  r.Type<SkinnedMeshRenderer>();
  AddMaterialLoaders();
  AddMeshLoaders();
  AddModelLoaders();
  AddSkinnedMeshRendererLoaders();
  r.Service(ServiceOrder::kRender, &InstallRenderService);
  AddTextureLoaderLoaders();
}

}  // namespace hb
