#include <stb/stb_image.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/image/Bitmap.h"

namespace hb {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(std::span<const uint8_t> data) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t b : data) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool IsPng(std::span<const uint8_t> bytes) {
  return bytes.size() >= kPngSignature.size() && std::memcmp(bytes.data(), kPngSignature.data(), 8) == 0;
}

bool IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// The decoder skips chunk checksums, so damaged files would decode to wrong
// pixels; walk the chunk list first and insist on IHDR ... IEND.
bool CheckPngChunks(std::span<const uint8_t> bytes, std::string& error) {
  size_t pos = kPngSignature.size();
  bool first = true;
  while (bytes.size() - pos >= 12) {
    const uint32_t length = ReadBigEndian32(&bytes[pos]);
    if (length > 0x7FFFFFFFu || length > bytes.size() - pos - 12) {
      error = "truncated PNG";
      return false;
    }
    const std::string_view type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
    if (first && (type != "IHDR" || length != 13)) {
      error = "PNG does not start with a header chunk";
      return false;
    }
    first = false;
    const uint32_t stored = ReadBigEndian32(&bytes[pos + 8 + length]);
    if (Crc32(bytes.subspan(pos + 4, 4 + size_t{length})) != stored) {
      error = "PNG chunk " + std::string(type) + " fails its checksum";
      return false;
    }
    if (type == "IEND") return true;
    pos += 12 + size_t{length};
  }
  error = "truncated PNG";
  return false;
}

std::string DecoderReason() {
  const char* reason = stbi_failure_reason();
  return std::string("corrupt image: ") + (reason ? reason : "unknown");
}

}  // namespace

std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, std::string* error, size_t maxPixels) {
  std::string reason;
  auto fail = [&](std::string why) -> std::optional<Bitmap> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };

  if (bytes.empty()) return fail("empty image data");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("image data too large");
  if (IsPng(bytes)) {
    if (!CheckPngChunks(bytes, reason)) return fail(reason);
  } else if (!IsJpeg(bytes)) {
    return fail("unsupported image format (PNG and JPEG only)");
  }

  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) return fail(DecoderReason());
  if (width <= 0 || height <= 0) return fail("image has no pixels");
  const uint64_t pixels = uint64_t(width) * uint64_t(height);
  if (pixels > maxPixels) {
    return fail("image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels exceeds the limit of " +
                std::to_string(maxPixels) + " pixels");
  }

  int w = 0, h = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> data(
      stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4), &stbi_image_free);
  if (!data) return fail(DecoderReason());
  if (w != width || h != height) return fail("image size changed while decoding");

  Bitmap image;
  image.width = w;
  image.height = h;
  image.rgba.assign(data.get(), data.get() + pixels * 4);
  return image;
}

}  // namespace hb
