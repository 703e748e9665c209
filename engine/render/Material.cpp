#include "engine/render/Material.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/json/ParseJson.h"
#include "engine/render/MeshRenderer.h"

namespace hb {

namespace {
constexpr std::string_view kMainColor = "_Color";
constexpr std::string_view kEmission = "_EmissionColor";
constexpr std::string_view kMainTex = "_MainTex";

// Returns false so callers can fail in one statement; those that return a pointer write
// "Fail(...), nullptr", where the comma yields the null.
bool Fail(std::string& err, std::string msg) {
  err = std::move(msg);
  return false;
}
}  // namespace

// Emission is seeded as opaque black, so HasProperty finds it and GetColor returns (0, 0, 0, 1)
// for it, not the all-zero fallback.
Material::Material() { colors_.emplace_back(std::string(kEmission), Color(0, 0, 0, 1)); }

void Material::SetColor(std::string_view name, const Color& c) {
  // Counts up even when the new value equals the old one.
  ++revision_;
  if (name == kMainColor) {
    color = c;
    return;
  }
  for (auto& [n, value] : colors_)
    if (n == name) {
      value = c;
      return;
    }
  colors_.emplace_back(std::string(name), c);
}

Color Material::GetColor(std::string_view name) const {
  if (name == kMainColor) return color;
  for (const auto& [n, value] : colors_)
    if (n == name) return value;
  return Color(0, 0, 0, 0);
}

bool Material::HasProperty(std::string_view name) const {
  // The main texture counts as present even while none is set.
  if (name == kMainColor || name == kMainTex) return true;
  for (const auto& c : colors_)
    if (c.first == name) return true;
  return false;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> tex) {
  if (name != kMainTex) return;  // the only texture slot a material has
  ++revision_;
  mainTexture = std::move(tex);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  return name == kMainTex ? mainTexture : nullptr;
}

// The copy shares the texture object but owns its colours. Its revision starts at 0 and path is
// not carried over, so Save does not write it as a reference to the source's file.
std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->mainTexture = mainTexture;
  m->colors_ = colors_;
  return m;
}

std::shared_ptr<Material> Material::FromJson(const Json& doc, Assets* assets, std::string& err) {
  if (!doc.is_object()) return Fail(err, "a material is a record, got " + DescribeJson(doc)), nullptr;
  auto m = std::make_shared<Material>();
  LoadContext ctx;
  auto readColor = [&](const Json& v, const std::string& what, Color& out) {
    if (FieldCodec<Color>::Load(v, out, ctx, err)) return true;
    return Fail(err, what + ": " + err);
  };
  // Entries are applied in iteration order: if emissionColor and an "_EmissionColor" inside colors
  // both appear, the later one wins.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    Color c;
    if (k == "color") {
      if (!readColor(*it, k, m->color)) return nullptr;
    } else if (k == "emissionColor") {
      if (!readColor(*it, k, c)) return nullptr;
      m->SetColor(kEmission, c);
    } else if (k == "colors") {
      if (!it->is_object()) return Fail(err, "colors: expected an object of name to colour"), nullptr;
      for (auto ci = it->begin(); ci != it->end(); ++ci) {
        if (!readColor(*ci, "colors." + ci.key(), c)) return nullptr;
        m->SetColor(ci.key(), c);
      }
    } else if (k == "mainTexture") {
      // Tested before assets, so a record with no texture loads even without an asset store.
      if (it->is_null() || (it->is_string() && it->get_ref<const std::string&>().empty())) continue;
      if (!assets) return Fail(err, "mainTexture: textures cannot be loaded here"), nullptr;
      std::string terr;
      m->mainTexture = assets->Load<Texture>(*it, terr);
      if (!m->mainTexture) return Fail(err, "mainTexture: cannot load " + it->dump() + (terr.empty() ? "" : ": " + terr)), nullptr;
    } else {
      return Fail(err, "unknown material key '" + k + "'"), nullptr;
    }
  }
  // SetColor raised the count during loading; a fresh material starts at 0.
  m->revision_ = 0;
  return m;
}

std::shared_ptr<Material> Material::LoadFile(const std::string& path, const std::string& contentDir, Assets* assets,
                                             std::string& err) {
  auto text = Assets::ReadFile(path, contentDir, 1u << 20, err);
  if (!text) return nullptr;
  std::string why;
  auto parsed = ParseJson(*text, &why);
  if (!parsed)
    return Fail(err, "'" + Assets::ResolvePath(path, contentDir) + "' is not valid JSON: " + why), nullptr;
  const Json& doc = *parsed;
  auto m = FromJson(doc, assets, err);
  if (m) m->path = path;
  return m;
}

bool FieldCodec<std::shared_ptr<Material>>::Load(const Json& v, std::shared_ptr<Material>& out, LoadContext& ctx,
                                                  std::string& err) {
  if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return out.reset(), true;
  Assets* assets = ctx.engine() ? &ctx.engine()->assets() : nullptr;
  if (v.is_object()) return (out = Material::FromJson(v, assets, err)) != nullptr;
  if (!v.is_string()) return Fail(err, "expected a material record, a material path or a renderer path, got " + DescribeJson(v));
  std::string s = v.get<std::string>();
  // Both forms may start with a slash: "/mats/a.json" is a file, "/A/B" a renderer.
  bool file = s.size() > 5 && s.compare(s.size() - 5, 5, ".json") == 0;
  if (s.front() == '/' && !file) {
    // The renderer may be loaded after this field: look it up once all objects exist.
    std::shared_ptr<Material>* slot = &out;
    // The closure keeps the field's address and a reference to ctx, so neither may move or die
    // before the deferred step runs. The field then shares the renderer's own material, which
    // materialShared creates if the slot is empty.
    ctx.Defer([slot, s, &ctx](std::string& e) {
      Component* c = ctx.FindComponent(s, [](Component* c) { return dynamic_cast<MeshRenderer*>(c) != nullptr; });
      auto* r = dynamic_cast<MeshRenderer*>(c);
      if (!r) return Fail(e, "no renderer at '" + s + "'");
      *slot = r->materialShared(0);
      return true;
    });
    return true;
  }
  if (!assets) return Fail(err, "materials cannot be loaded here");
  out = assets->Load<Material>(v, err);
  if (!out) return Fail(err, "cannot load material '" + s + "'" + (err.empty() ? "" : ": " + err));
  return true;
}

void FieldCodec<std::shared_ptr<Material>>::Save(const std::shared_ptr<Material>& m, Json& out) {
  if (!m) {
    out = nullptr;
    return;
  }
  if (!m->path.empty()) {
    out = m->path;
    return;
  }
  Json o = Json::object();
  FieldCodec<Color>::Save(m->color, o["color"]);
  if (m->mainTexture) o["mainTexture"] = m->mainTexture->path;
  Json colors = Json::object();
  // Emission is written here under its property name, which FromJson accepts as well as
  // emissionColor.
  for (const auto& [name, c] : m->colors()) FieldCodec<Color>::Save(c, colors[name]);
  o["colors"] = std::move(colors);
  out = std::move(o);
}

void AddMaterialLoaders() {
  Assets::RegisterLoader<Material>([](const Json& spec, Assets& assets, std::string& err) -> std::shared_ptr<Asset> {
    if (spec.is_string()) return Material::LoadFile(spec.get<std::string>(), assets.contentDir(), &assets, err);
    return Material::FromJson(spec, &assets, err);
  });
}

}  // namespace hb
