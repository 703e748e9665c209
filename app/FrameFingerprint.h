// A 64-bit hash of what a frame would put on the screen: the 3D scene as the
// renderer sees it (camera, renderers with their transforms, meshes,
// materials and poses, lights, the terrain) and the finished UI draw data.
// Two frames with the same fingerprint show the same picture, so the second
// need not be drawn. Reuses its storage: once grown, it allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/RenderScene.h"

struct ImDrawData;

namespace hb {

class Engine;

// FNV-style mixing, a word at a time.
class FrameHash {
 public:
  void Add(uint64_t v) {
    h_ ^= v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
    h_ *= 0x100000001B3ull;
  }
  void Add(const void* p) { Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
  void Add(float f);
  void Add(int v) { Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
  void Add(bool v) { Add(static_cast<uint64_t>(v)); }
  void Add(const Vector3& v);
  void Add(const Color& c);
  void Add(const glm::mat4& m);
  void AddBytes(const void* data, size_t size);
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xCBF29CE484222325ull;
};

class FrameFingerprint {
 public:
  // The scene as the renderer draws it into a viewport of `pixels`.
  uint64_t Scene(Engine& engine, Vector2 pixels);
  // The camera's part of the last Scene(): which camera, where it looks, how.
  uint64_t view() const { return view_; }
  // ImGui's draw data after ImGui::Render(): the UI, the overlays, the inspector.
  static uint64_t Ui(const ImDrawData& data);

 private:
  RenderFrame frame_;
  uint64_t view_ = 0;
};

}  // namespace hb
