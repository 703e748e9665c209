// Draws a mesh on its object: one material per sub-mesh. `material` in a
// scene file fills the first slot, `materials` gives them all; a sub-mesh
// past the last slot uses the last one. A renderer with no material gets a
// plain white one of its own when first asked.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hb {

class MeshRenderer : public Component {
  HB_COMPONENT(MeshRenderer)
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> sharedMaterial;                  // "material"
  std::vector<std::shared_ptr<Material>> sharedMaterials;  // "materials"

  // The material of sub-mesh k (never null).
  Material& material(int subMesh = 0);
  std::shared_ptr<Material> materialShared(int subMesh = 0);
  // What is drawn, without creating anything (null when no material is set).
  const Material* materialOrNull(int subMesh) const;
  int materialCount() const;
  void SetMaterial(std::shared_ptr<Material> m);

  // Shorthands of material(): its colour and main texture.
  const Color& color() { return material().color; }
  void SetColor(const Color& c) { material().color = c; }
  std::shared_ptr<Texture> mainTexture() { return material().mainTexture; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

  // A SkinnedMeshRenderer: posed by joints.
  bool skinned() const { return skinned_; }

 protected:
  bool skinned_ = false;

 private:
  friend class RenderService;
  int listIndex_ = -1;  // place in the service's renderer list while signed in
};

}  // namespace hb
