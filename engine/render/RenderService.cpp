#include "engine/render/RenderService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace hb {

// At least 1 each way, so a window reported as zero-sized cannot give a zero divisor.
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
void RenderService::Add(MeshRenderer* r) {
  // The index counts only if that slot still holds this renderer; otherwise it is treated as not
  // signed in.
  int i = r->listIndex_;
  if (i >= 0 && static_cast<size_t>(i) < renderers_.size() && renderers_[static_cast<size_t>(i)].get() == r) return;
  r->listIndex_ = static_cast<int>(renderers_.size());
  renderers_.emplace_back(r);
}

void RenderService::Remove(MeshRenderer* r) {
  int i = r->listIndex_;
  if (i < 0 || static_cast<size_t>(i) >= renderers_.size() || renderers_[static_cast<size_t>(i)].get() != r) return;
  renderers_[static_cast<size_t>(i)].reset();
  r->listIndex_ = -1;
  // With five renderers, the first two departures leave holes (2 and 4 are below 5) and the third
  // closes them.
  if (++rendererHoles_ * 2 < renderers_.size()) return;
  // Also drops renderers destroyed without signing out.
  std::erase_if(renderers_, [](const Ref<MeshRenderer>& x) { return !x; });
  // Closing holes shifts later entries; an index left stale would make that renderer's next Remove
  // do nothing.
  for (size_t k = 0; k < renderers_.size(); ++k) renderers_[k]->listIndex_ = static_cast<int>(k);
  rendererHoles_ = 0;
}
void RenderService::Add(Light* l) { Add(lights_, l); }
void RenderService::Remove(Light* l) { Remove(lights_, l); }

RenderService* RenderService::Of(Engine& engine) { return engine.Get<RenderService>(); }

void InstallRenderService(Engine& engine) { engine.Provide(std::make_shared<RenderService>()); }

}  // namespace hb
