#include "engine/render/RenderScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"

namespace hb {

void RenderScene::Collect(Engine& engine, RenderFrame& out) {
  out.camera = nullptr;
  out.items.clear();
  out.lights.clear();
  RenderService* r = engine.Get<RenderService>();
  if (!r) return;
  out.camera = Camera::MainOf(engine);
  for (const Ref<MeshRenderer>& ref : r->renderers()) {
    const MeshRenderer* mr = ref.get();
    if (!mr || !mr->mesh || !mr->isActiveAndEnabled() || mr->gameObject()->destroyRequested()) continue;
    out.items.push_back({mr->transform()->localToWorldMatrix(), mr->mesh.get(), mr, mr->gameObject()->layer()});
  }
  for (const Ref<Light>& ref : r->lights()) {
    const Light* l = ref.get();
    if (!l || !l->isActiveAndEnabled()) continue;
    out.lights.push_back({l, l->transform()->position(), l->transform()->forward()});
  }
}

}  // namespace hb
