// A rectangle of a texture shown by UI images.
#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace hb {

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture> texture;
  Vector4 rect{0, 0, 0, 0};  // x, y, width, height in pixels of the texture
  Vector2 pivot{0.5f, 0.5f};

  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> tex) {
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, tex ? tex->width : 0, tex ? tex->height : 0};
    s->path = tex ? tex->path : "";
    s->texture = std::move(tex);
    return s;
  }
};

}  // namespace hb
