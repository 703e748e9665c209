// Outside pictures go to libpng and libjpeg-turbo, both fuzzed for years;
// our own limits (chunk checksums, the pixel cap) sit in front of them.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include <array>
#include <climits>
#include <csetjmp>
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

// libpng only warns about damaged ancillary chunks and drops them; walk the
// chunk list first so that any damaged file is refused, and insist on
// IHDR ... IEND.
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

std::string TooManyPixels(uint64_t width, uint64_t height, size_t maxPixels) {
  return "image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels exceeds the limit of " +
         std::to_string(maxPixels) + " pixels";
}

// What a decode leaves behind. The decoders report errors by longjmp, so
// everything with a destructor lives here, outside the frame that jumps.
struct DecodeState {
  std::span<const uint8_t> bytes;
  DecodeOptions options;
  size_t readPos = 0;
  Bitmap image;
  std::vector<uint8_t*> rows;
  char message[JMSG_LENGTH_MAX > 200 ? JMSG_LENGTH_MAX : 200] = {};
  bool overLimit = false;  // refused by a limit (or cancelled), not corrupt
  std::jmp_buf jump;

  bool Cancelled() const { return options.cancel && options.cancel->load(std::memory_order_relaxed); }
};

void SetMessage(DecodeState& s, const char* text) {
  std::snprintf(s.message, sizeof s.message, "%s", text ? text : "unknown");
}

// ---- PNG ----

void PngError(png_structp png, png_const_charp message) {
  auto* s = static_cast<DecodeState*>(png_get_error_ptr(png));
  SetMessage(*s, message);
  std::longjmp(s->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// After every row (every row of every pass when interlaced).
void PngRowDone(png_structp png, png_uint_32, int) {
  auto* s = static_cast<DecodeState*>(png_get_error_ptr(png));
  if (!s->Cancelled()) return;
  s->overLimit = true;
  png_error(png, "decode cancelled");
}

void PngRead(png_structp png, png_bytep out, size_t length) {
  auto* s = static_cast<DecodeState*>(png_get_io_ptr(png));
  if (length > s->bytes.size() - s->readPos) png_error(png, "unexpected end of data");
  std::memcpy(out, s->bytes.data() + s->readPos, length);
  s->readPos += length;
}

// True with s.image filled, or false with s.message (and s.overLimit) set.
bool DecodePng(DecodeState& s) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, PngError, PngWarning);
  if (!png) {
    SetMessage(s, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetMessage(s, "out of memory");
    return false;
  }
  if (setjmp(s.jump)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &s, PngRead);
  // Text and other ancillary chunks are held in memory while reading.
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (uint64_t(width) * height > s.options.maxPixels) {
    SetMessage(s, TooManyPixels(width, height, s.options.maxPixels).c_str());
    s.overLimit = true;
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }

  // Everything to 8-bit RGBA; 16-bit channels keep their high byte and no
  // gamma is applied, so the stored values come through as they are.
  const int colour = png_get_color_type(png, info);
  png_set_strip_16(png);
  png_set_packing(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_set_read_status_fn(png, PngRowDone);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");

  s.image.width = static_cast<int>(width);
  s.image.height = static_cast<int>(height);
  s.image.rgba.resize(size_t(width) * height * 4);
  s.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) s.rows[y] = s.image.rgba.data() + size_t(y) * width * 4;
  png_read_image(png, s.rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// ---- JPEG ----

struct JpegErrors {
  jpeg_error_mgr mgr;
  DecodeState* state;
};

void JpegError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  SetMessage(*errors->state, text);
  std::longjmp(errors->state->jump, 1);
}

// Warnings (a truncated file, junk between markers) are not worth a line on
// stderr: the picture still decodes.
void JpegMessage(j_common_ptr) {}

// Called for every row group read or written, so a refusal costs at most
// one row group more.
void JpegProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  DecodeState& s = *reinterpret_cast<JpegErrors*>(cinfo->err)->state;
  if (d->input_scan_number > s.options.maxScans) {
    SetMessage(s, ("JPEG exceeds the limit of " + std::to_string(s.options.maxScans) + " scans").c_str());
  } else if (s.Cancelled()) {
    SetMessage(s, "decode cancelled");
  } else {
    return;
  }
  s.overLimit = true;
  std::longjmp(s.jump, 1);
}

// Eighths the decoder scales by: the fewest whose output still covers the
// wanted size (never more than the full picture; full without a size).
unsigned JpegScaleEighths(const jpeg_decompress_struct& cinfo, int minWidth, int minHeight) {
  auto covers = [](uint64_t size, unsigned eighths, int wanted) {
    return (size * eighths + 7) / 8 >= uint64_t(wanted);
  };
  if (minWidth <= 0 || minHeight <= 0) return 8;
  unsigned n = 1;
  while (n < 8 && !(covers(cinfo.image_width, n, minWidth) && covers(cinfo.image_height, n, minHeight))) ++n;
  return n;
}

bool DecodeJpeg(DecodeState& s) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = JpegError;
  errors.mgr.output_message = JpegMessage;
  errors.state = &s;
  if (setjmp(s.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = JpegProgress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, s.bytes.data(), static_cast<unsigned long>(s.bytes.size()));
  jpeg_read_header(&cinfo, TRUE);

  if (uint64_t(cinfo.image_width) * cinfo.image_height > s.options.maxPixels) {
    SetMessage(s, TooManyPixels(cinfo.image_width, cinfo.image_height, s.options.maxPixels).c_str());
    s.overLimit = true;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  cinfo.scale_num = JpegScaleEighths(cinfo, s.options.minWidth, s.options.minHeight);
  cinfo.scale_denom = 8;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 4) {
    SetMessage(s, "unsupported JPEG colour layout");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }

  const size_t width = cinfo.output_width;
  s.image.width = static_cast<int>(cinfo.output_width);
  s.image.height = static_cast<int>(cinfo.output_height);
  s.image.rgba.resize(width * cinfo.output_height * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = s.image.rgba.data() + size_t(cinfo.output_scanline) * width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);

  if (cmyk) {
    // Adobe writes CMYK inverted: each channel is already "amount of white".
    for (size_t i = 0; i < s.image.rgba.size(); i += 4) {
      uint8_t* p = &s.image.rgba[i];
      const int k = p[3];
      p[0] = uint8_t(p[0] * k / 255);
      p[1] = uint8_t(p[1] * k / 255);
      p[2] = uint8_t(p[2] * k / 255);
      p[3] = 255;
    }
  }
  return true;
}

}  // namespace

std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, std::string* error, size_t maxPixels) {
  DecodeOptions options;
  options.maxPixels = maxPixels;
  return DecodeImage(bytes, options, error);
}

std::optional<Bitmap> DecodeImage(std::span<const uint8_t> bytes, const DecodeOptions& options, std::string* error) {
  std::string reason;
  auto fail = [&](std::string why) -> std::optional<Bitmap> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };

  if (bytes.empty()) return fail("empty image data");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("image data too large");
  const bool png = IsPng(bytes);
  if (png) {
    if (!CheckPngChunks(bytes, reason)) return fail(reason);
  } else if (!IsJpeg(bytes)) {
    return fail("unsupported image format (PNG and JPEG only)");
  }

  auto state = std::make_unique<DecodeState>();
  state->bytes = bytes;
  state->options = options;
  if (!(png ? DecodePng(*state) : DecodeJpeg(*state))) {
    if (state->overLimit) return fail(state->message);
    return fail(std::string("corrupt image: ") + state->message);
  }
  if (state->image.empty()) return fail("image has no pixels");
  return std::move(state->image);
}

}  // namespace hb
