#include "engine/render/RenderService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace hb {

void RenderService::SetScreenSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

template <class T>
void RenderService::Add(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
}

template <class T>
void RenderService::Remove(std::vector<Ref<T>>& list, T* item) {
  std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

void RenderService::Add(Camera* c) { Add(cameras_, c); }
void RenderService::Remove(Camera* c) { Remove(cameras_, c); }
void RenderService::Add(MeshRenderer* r) { Add(renderers_, r); }
void RenderService::Remove(MeshRenderer* r) { Remove(renderers_, r); }
void RenderService::Add(Light* l) { Add(lights_, l); }
void RenderService::Remove(Light* l) { Remove(lights_, l); }

RenderService* RenderService::Current() {
  Engine* e = Engine::Current();
  return e ? e->Get<RenderService>() : nullptr;
}

HB_ENGINE_SERVICE(Render, 400) { engine.Provide(std::make_shared<RenderService>()); }

}  // namespace hb
