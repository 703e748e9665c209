// Decoded pictures: always 8-bit RGBA, rows top to bottom.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hb {

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
};

// Largest picture DecodeImage accepts by default (width * height).
inline constexpr size_t kMaxImagePixels = 4096 * 4096;

// PNG or JPEG bytes to RGBA8. Anything else, a corrupt or truncated file
// (PNG chunk checksums included), or more than `maxPixels` pixels is refused
// with nullopt and a one-line reason in `error`, before any pixel memory is
// allocated for it.
std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                 size_t maxPixels = kMaxImagePixels);

// Scales to `width` x `height` with alpha-weighted filtering, so that fully
// transparent pixels lend no colour to their neighbours. An empty source or a
// non-positive or oversized (> kMaxImagePixels) target gives an empty image.
Bitmap Resize(const Bitmap& source, int width, int height);

}  // namespace hb
