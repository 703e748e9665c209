#include "engine/render/TextureLoader.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/image/Bitmap.h"

namespace hb {

namespace {
// Lets a caller set the message and return null in one statement, through the comma operator.
bool Fail(std::string& err, std::string msg) {
  err = std::move(msg);
  return false;
}
}  // namespace

std::shared_ptr<Texture> TextureLoader::FromBytes(std::span<const uint8_t> bytes, std::string& error) {
  std::optional<Bitmap> img = DecodeImage(bytes, &error);
  if (!img) return nullptr;
  auto tex = std::make_shared<Texture>();
  tex->width = img->width;
  tex->height = img->height;
  tex->rgba = std::move(img->rgba);
  return tex;
}

std::shared_ptr<Texture> TextureLoader::LoadFile(const std::string& path, const std::string& contentDir, std::string& error) {
  auto file = Assets::ReadFile(path, contentDir, kMaxFileBytes, error);
  if (!file) return nullptr;
  // Only a view into the file's buffer, so the file must stay alive until decoding is done.
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file->data()), file->size());
  auto tex = FromBytes(bytes, error);
  if (!tex) error = path + ": " + error;
  else tex->path = path;
  return tex;
}

void AddTextureLoaderLoaders() {
  Assets::RegisterLoader<Texture>([](const Json& spec, const std::string& contentDir, std::string& err) -> std::shared_ptr<Asset> {
    if (!spec.is_string()) return Fail(err, "expected a picture path"), nullptr;
    return TextureLoader::LoadFile(spec.get<std::string>(), contentDir, err);
  });
  Assets::RegisterLoader<Sprite>([](const Json& spec, Assets& assets, std::string& err) -> std::shared_ptr<Asset> {
    // Through the same assets, so sprites of one picture share its texture.
    auto texture = [&](const Json& path) { return assets.Load<Texture>(path, err); };
    if (spec.is_string()) {
      auto tex = texture(spec);
      return tex ? Sprite::FromTexture(tex) : nullptr;
    }
    if (!spec.is_object()) return Fail(err, "expected a picture path or a sprite record"), nullptr;
    for (auto it = spec.begin(); it != spec.end(); ++it)
      if (it.key() != "texture" && it.key() != "rect" && it.key() != "pivot") return Fail(err, "unknown sprite key '" + it.key() + "'"), nullptr;
    auto t = spec.find("texture");
    if (t == spec.end() || !t->is_string()) return Fail(err, "a sprite needs a \"texture\" path"), nullptr;
    auto tex = texture(*t);
    if (!tex) return nullptr;
    auto sprite = Sprite::FromTexture(tex);
    LoadContext ctx;
    if (auto r = spec.find("rect"); r != spec.end()) {
      if (!FieldCodec<Vector4>::Load(*r, sprite->rect, ctx, err)) return Fail(err, "rect: " + err), nullptr;
      const Vector4& q = sprite->rect;
      if (q.x < 0 || q.y < 0 || q.z <= 0 || q.w <= 0 || q.x + q.z > tex->width || q.y + q.w > tex->height)
        return Fail(err, "rect: must lie inside the " + std::to_string(tex->width) + " x " + std::to_string(tex->height) + " picture"), nullptr;
    }
    if (auto pv = spec.find("pivot"); pv != spec.end() && !FieldCodec<Vector2>::Load(*pv, sprite->pivot, ctx, err))
      return Fail(err, "pivot: " + err), nullptr;
    return sprite;
  });
}

}  // namespace hb
