// A model file (glTF 2.0 binary, .glb, or .gltf with embedded buffers) read
// into CPU data: one mesh whose sub-meshes follow the file's materials, the
// materials' base colours, and, for a skinned model, its skeleton and clips.
// Loading reads everything once per path (the asset cache shares it); no
// GPU work happens here, so the headless host loads models as cheaply as
// it loads scenes. A primitive without a material gets a neutral grey one
// and the load says so once.
//
// Scene value: a path under content/, "models/horse.glb".
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace hb {

class Model : public Asset {
 public:
  std::shared_ptr<Mesh> mesh;  // null for a file without geometry
  std::vector<std::shared_ptr<Material>> materials;  // one per sub-mesh
  std::vector<std::string> materialNames;            // as the file names them
  std::shared_ptr<const Skeleton> skeleton;          // null when not skinned
  std::vector<SkeletalClip> clips;
  Vector3 boundsMin{0}, boundsMax{0};  // of the mesh at rest, in model space
  // Named colourings of the materials (a horse's coats), from the file.
  std::vector<std::pair<std::string, std::vector<std::shared_ptr<Material>>>> coats;

  const std::vector<std::shared_ptr<Material>>* coat(std::string_view name) const;

  const SkeletalClip* clip(std::string_view name) const;
  bool skinned() const { return skeleton && !skeleton->joints.empty(); }

  static std::shared_ptr<Model> FromBytes(std::span<const uint8_t> bytes, const std::string& name, std::string& error);
  static std::shared_ptr<Model> LoadFile(const std::string& path, const std::string& contentDir, std::string& error);

  static constexpr size_t kMaxFileBytes = 32u << 20;
  static constexpr size_t kMaxJoints = 128;
};

}  // namespace hb
