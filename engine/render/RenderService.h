// What the windowed host draws from: the enabled cameras, renderers and
// lights of active objects (they sign in when enabled and out when
// disabled), and the screen size that screen-point queries use. The host
// sets the size when its window changes; headless it stays 1280 × 720.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hb {

class Camera;
class Engine;
class Light;
class MeshRenderer;

class RenderService {
 public:
  void SetScreenSize(int width, int height);
  Vector2 screenSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(MeshRenderer* r);
  void Remove(MeshRenderer* r);
  void Add(Light* l);
  void Remove(Light* l);

  // In the order they were enabled; entries may have died since (test the Ref).
  const std::vector<Ref<Camera>>& cameras() const { return cameras_; }
  const std::vector<Ref<MeshRenderer>>& renderers() const { return renderers_; }
  const std::vector<Ref<Light>>& lights() const { return lights_; }

  static RenderService* Of(Engine& engine);  // null in an engine without one

 private:
  template <class T>
  static void Add(std::vector<Ref<T>>& list, T* item);
  template <class T>
  static void Remove(std::vector<Ref<T>>& list, T* item);

  std::vector<Ref<Camera>> cameras_;
  // Signing in and out is constant time: a renderer knows its place, leaving
  // makes a hole, and holes are closed (in order) once they are half the list.
  std::vector<Ref<MeshRenderer>> renderers_;
  size_t rendererHoles_ = 0;
  std::vector<Ref<Light>> lights_;
  int width_ = 1280;
  int height_ = 720;
};

}  // namespace hb
