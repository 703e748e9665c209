// One frame's worth of what to draw, gathered for the windowed host: the
// main camera, every enabled renderer with a mesh on an active object (its
// world matrix and materials), and the lights. Reuses the frame's storage,
// so gathering every frame does not allocate once it has grown.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace hb {

class Camera;
class Engine;
class Light;
class Mesh;
class MeshRenderer;

struct RenderItem {
  glm::mat4 world{1};
  const Mesh* mesh = nullptr;
  const MeshRenderer* renderer = nullptr;  // materialOrNull(k) for sub-mesh k
  int layer = 0;
};

struct RenderLight {
  const Light* light = nullptr;
  Vector3 position{0};
  Vector3 direction{0, 0, 1};
};

struct RenderFrame {
  Camera* camera = nullptr;
  std::vector<RenderItem> items;
  std::vector<RenderLight> lights;
};

class RenderScene {
 public:
  static void Collect(Engine& engine, RenderFrame& out);
};

}  // namespace hb
