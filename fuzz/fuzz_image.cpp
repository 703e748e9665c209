// Downloaded pictures: decode under a small pixel limit, then resize.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/image/Bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto image = hb::DecodeImage(std::span<const uint8_t>(data, size), nullptr, 1 << 20);
  if (!image) return 0;
  if (image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) __builtin_trap();
  (void)hb::Resize(*image, 100, 100);
  return 0;
}
