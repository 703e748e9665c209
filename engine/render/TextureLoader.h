// Pictures from content/textures/ (PNG or JPEG) as textures and sprites.
// A sprite's scene value is a picture path (the whole picture), or
// { "texture": "textures/x.png", "rect": [x, y, w, h], "pivot": [px, py] }.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace hb {

class TextureLoader {
 public:
  static std::shared_ptr<Texture> FromBytes(std::span<const uint8_t> bytes, std::string& error);
  // A relative path is taken under `contentDir`.
  static std::shared_ptr<Texture> LoadFile(const std::string& path, const std::string& contentDir, std::string& error);

  static constexpr size_t kMaxFileBytes = 32u << 20;
};

}  // namespace hb
