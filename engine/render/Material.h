// How a surface looks: a colour, a main texture and named colour
// properties ("_EmissionColor" glows; "_Color" is the main colour).
//
// Scene values: a material record { "color": [r, g, b, a], "mainTexture":
// "textures/x.png", "emissionColor": [r, g, b, a], "colors": { "_Name": [...] } }
// gives its owner a material of its own; a path under content/ to a .json
// file holding such a record loads one material that every user of the path
// shares; "/A/B" (or "/A/B#MeshRenderer") is the first material of the
// renderer on that object, so a script can change what a renderer shows.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fwd.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace hb {

class Material : public Asset {
 public:
  Material();

  Color color{1, 1, 1, 1};
  std::shared_ptr<Texture> mainTexture;

  void SetColor(std::string_view name, const Color& c);
  // Black (0, 0, 0, 0) for a property that was never set.
  Color GetColor(std::string_view name) const;
  bool HasProperty(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> tex);  // "_MainTex"
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  // Named colours other than "_Color", in the order they were first set.
  const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }

  // Bumped on every change, so renderers can tell when to look again.
  uint64_t revision() const { return revision_; }
  std::shared_ptr<Material> Clone() const;

  // Reads a material record; textures through `assets` (none without).
  static std::shared_ptr<Material> FromJson(const Json& doc, Assets* assets, std::string& error);
  static std::shared_ptr<Material> LoadFile(const std::string& path, const std::string& contentDir, Assets* assets,
                                            std::string& error);

 private:
  std::vector<std::pair<std::string, Color>> colors_;
  uint64_t revision_ = 0;
};

template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static bool Load(const Json& v, std::shared_ptr<Material>& out, LoadContext& ctx, std::string& err);
  static void Save(const std::shared_ptr<Material>& m, Json& out);
};

}  // namespace hb
