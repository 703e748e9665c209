// A picture in memory: RGBA8 pixels, from content/textures/ or made at run time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace hb {

class Texture : public Asset {
 public:
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
  uint64_t revision = 0;      // bumped when pixels change, so renderers re-upload
};

}  // namespace hb
