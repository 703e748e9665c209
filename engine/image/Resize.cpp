/*
 * Resamples an RGBA bitmap through stb_image_resize, answering unusable input or a failed resize
 * with an empty Bitmap.
 */
#include <stb/stb_image_resize.h>

#include "engine/image/Bitmap.h"

namespace hb {

Bitmap Resize(const Bitmap& source, int width, int height) {
  if (source.empty() || width <= 0 || height <= 0) return {};
  // The resizer gets a bare pointer, so a buffer shorter than its dimensions claim would be read
  // past its end.
  if (source.rgba.size() != size_t(source.width) * size_t(source.height) * 4) return {};
  // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32.
  if (uint64_t(width) * uint64_t(height) > kMaxImagePixels) return {};

  Bitmap out;
  out.width = width;
  out.height = height;
  out.rgba.resize(size_t(width) * size_t(height) * 4);
  // Alpha in channel 3 makes the filter weight colours by coverage.
  const int ok = stbir_resize_uint8_generic(source.rgba.data(), source.width, source.height, 0, out.rgba.data(), width,
                                            height, 0, 4, 3, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_DEFAULT,
                                            STBIR_COLORSPACE_SRGB, nullptr);
  if (!ok) return {};
  return out;
}

}  // namespace hb
