// Decoded pictures: always 8-bit RGBA, rows top to bottom.
#pragma once

#include <atomic>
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

// Most scans a progressive JPEG may bring. Each scan is another pass over
// the whole picture; common encoders write 10 or fewer, optimising ones a
// few dozen at most.
inline constexpr int kMaxJpegScans = 64;

// What one decode may cost, and how large the result needs to be.
struct DecodeOptions {
  size_t maxPixels = kMaxImagePixels;  // width * height of the stored picture
  int maxScans = kMaxJpegScans;
  // The size the picture will be shown at, when known (both set): a JPEG is
  // then decoded at the smallest DCT scale (1/8 .. 8/8) whose output still
  // covers it.
  int minWidth = 0;
  int minHeight = 0;
  // Checked while decoding (from another thread); once true the decode stops
  // with "decode cancelled".
  const std::atomic<bool>* cancel = nullptr;
};

// PNG or JPEG bytes to RGBA8. Anything else, a corrupt or truncated file
// (PNG chunk checksums included), more than `maxPixels` pixels or more than
// `maxScans` scans is refused with nullopt and a one-line reason in `error`;
// an oversized picture before any pixel memory is allocated for it.
std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, const DecodeOptions& options,
                                  std::string* error = nullptr);
std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                  size_t maxPixels = kMaxImagePixels);

// Scales to `width` x `height` with alpha-weighted filtering, so that fully
// transparent pixels lend no colour to their neighbours. An empty source or a
// non-positive or oversized (> kMaxImagePixels) target gives an empty image.
Bitmap Resize(const Bitmap& source, int width, int height);

}  // namespace hb
