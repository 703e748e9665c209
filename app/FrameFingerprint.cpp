#include "app/FrameFingerprint.h"

#include <algorithm>
#include <cstring>

#include <imgui.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

namespace hb {

void FrameHash::Add(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  Add(static_cast<uint64_t>(bits));
}

void FrameHash::Add(const Vector3& v) {
  Add(v.x);
  Add(v.y);
  Add(v.z);
}

void FrameHash::Add(const Color& c) {
  AddBytes(&c, sizeof c);
}

void FrameHash::Add(const glm::mat4& m) { AddBytes(&m, sizeof m); }

void FrameHash::AddBytes(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; size >= 8; size -= 8, p += 8) {
    uint64_t w = 0;
    std::memcpy(&w, p, 8);
    Add(w);
  }
  if (size > 0) {
    uint64_t w = 0;
    std::memcpy(&w, p, size);
    Add(w ^ (static_cast<uint64_t>(size) << 56));
  }
}

namespace {

void AddTexture(FrameHash& h, const std::shared_ptr<Texture>& t) {
  h.Add(t.get());
  if (t) h.Add(t->revision);
}

void AddMaterial(FrameHash& h, const Material* m) {
  h.Add(m);
  if (!m) return;
  h.Add(m->revision());
  h.Add(m->color);
  AddTexture(h, m->mainTexture);
  for (const auto& [name, c] : m->colors()) h.Add(c);
}

}  // namespace

uint64_t FrameFingerprint::Scene(Engine& engine, Vector2 pixels) {
  FrameHash h;
  h.Add(pixels.x);
  h.Add(pixels.y);
  RenderScene::Collect(engine, frame_);
  Camera* cam = frame_.camera;
  if (!cam)  // as the renderer chooses
    if (auto* rs = engine.Get<RenderService>())
      for (const Ref<Camera>& c : rs->cameras())
        if (Camera* k = c.get(); k && k->isActiveAndEnabled() && (!cam || k->depth < cam->depth)) cam = k;
  FrameHash view;
  view.Add(cam);
  if (cam) {
    const float aspect = cam->AspectFor(Vector2(std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)));
    view.Add(cam->projectionMatrix(aspect));
    view.Add(cam->worldToCameraMatrix());
    view.Add(cam->backgroundColor);
  }
  view_ = view.value();
  h.Add(view_);
  for (const RenderItem& it : frame_.items) {
    h.Add(it.world);
    h.Add(it.mesh);
    h.Add(it.mesh->vertices.data());  // a rebuilt mesh
    h.Add(static_cast<uint64_t>(it.mesh->vertices.size()));
    h.Add(it.layer);
    const MeshRenderer* r = it.renderer;
    h.Add(r);
    const int slots = std::max(1, r->materialCount());
    for (int k = 0; k < slots; ++k) AddMaterial(h, r->materialOrNull(k));
    if (r->skinned()) {
      const auto* s = static_cast<const SkinnedMeshRenderer*>(r);
      const AnimatorStatePlayer& p = s->player();
      h.Add(p.state());
      h.Add(p.phase());
      h.Add(p.fadeProgress());
      h.Add(p.dominantClip());
      h.Add(s->model.get());
    }
  }
  for (const RenderLight& l : frame_.lights) {
    h.Add(l.light);
    h.Add(l.position);
    h.Add(l.direction);
    h.Add(static_cast<int>(l.light->lightType));
    h.Add(l.light->color);
    h.Add(l.light->intensity);
    h.Add(l.light->range);
    h.Add(l.light->spotAngle);
  }
  if (auto* physics = engine.Get<PhysicsService>())
    if (Terrain* t = physics->activeTerrain(); t && t->isActiveAndEnabled()) {
      h.Add(t);
      h.Add(t->revision());
      h.Add(t->GetPosition());
    }
  return h.value();
}

uint64_t FrameFingerprint::Ui(const ImDrawData& data) {
  FrameHash h;
  h.Add(data.DisplaySize.x);
  h.Add(data.DisplaySize.y);
  h.Add(data.FramebufferScale.x);
  h.Add(data.FramebufferScale.y);
  for (int i = 0; i < data.CmdListsCount; ++i) {
    const ImDrawList& list = *data.CmdLists[i];
    for (const ImDrawCmd& c : list.CmdBuffer) {
      h.AddBytes(&c.ClipRect, sizeof c.ClipRect);
      h.Add(reinterpret_cast<const void*>(c.TextureId));
      h.Add(static_cast<uint64_t>(c.VtxOffset) << 32 | c.IdxOffset);
      h.Add(static_cast<uint64_t>(c.ElemCount));
      h.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c.UserCallback)));
    }
    h.AddBytes(list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
    h.AddBytes(list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
  }
  return h.value();
}

}  // namespace hb
