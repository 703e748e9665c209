/*
 * Checks which pixels DecodeImage returns for PNG and JPEG data and which input it refuses with an
 * error text. Reference pixels come from the PngSuite files in the shared test data; other
 * pictures are encoded in memory and then cut short or patched to claim a false size. The size
 * tests compare the whole error text, so a refusal for another reason does not pass as the pixel
 * limit at work.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/image/Bitmap.h"
#include "support/SharedTestData.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

const fs::path kSuite = fs::path(HB_SHARED_TESTDATA) / "PngSuite";

// A file that cannot be opened gives an empty vector and no error, so a caller that relies on the
// content has to check the size.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stb writers hand over their output in pieces, so each call appends. The context must point
// to a byte vector, and it should start out empty.
void AppendToVector(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// A w x h picture whose colour changes smoothly, so lossy coding stays close.
std::vector<uint8_t> Gradient(int w, int h) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Dividing by w - 1 and h - 1 makes the last column and row reach exactly 255, as in 63 *
      // 255 / 63 for a width of 64. Both sides must therefore be at least 2.
      rgba.insert(rgba.end(), {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), 128, 255});
    }
  }
  return rgba;
}

std::vector<uint8_t> EncodePng(int w, int h, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out;
  // The last argument is the row stride in bytes. EXPECT is used because ASSERT needs a function
  // that returns void.
  EXPECT_TRUE(stbi_write_png_to_func(AppendToVector, &out, w, h, 4, rgba.data(), w * 4));
  return out;
}

TEST(DecodeImage, PngSuiteGoodFilesGiveTheReferencePixels) {
  HB_REQUIRE_SHARED_TESTDATA("PngSuite");
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kSuite / "png")) {
    const std::string name = entry.path().stem().string();
    // Names with a leading x mark the corrupt files, which the next test covers.
    if (name.starts_with("x")) continue;
    // 16-bit channels are reduced to their high byte. The suite's own 8-bit
    // references of the grey 16-bit files round some values the other way, so
    // the exact 16-bit references are the ones to compare with.
    const bool sixteenBit = name.ends_with("16");
    std::ifstream in(kSuite / "json" / (name + ".json"));
    auto expected = nlohmann::json::parse(in).get<std::vector<int>>();
    if (sixteenBit) {
      // The shift cuts and does not round: 0x12FF becomes 0x12, where scaling to the nearest 8-bit
      // value would give 0x13.
      for (int& v : expected) v >>= 8;
    }

    std::string error;
    const auto image = DecodeImage(ReadBytes(entry.path()), &error);
    ASSERT_TRUE(image) << name << ": " << error;
    ASSERT_EQ(image->rgba.size(), size_t(image->width) * size_t(image->height) * 4) << name;
    ASSERT_EQ(image->rgba.size(), expected.size()) << name;
    size_t mismatches = 0, first = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      // The counter is raised only on a difference, so first keeps the index of the earliest one.
      // Counting yields one message per file instead of one per byte.
      if (image->rgba[i] != expected[i] && mismatches++ == 0) first = i;
    }
    EXPECT_EQ(mismatches, 0u) << name << ": first difference at byte " << first << ", got "
                              << int(image->rgba[first]) << " expected " << expected[first];
    ++checked;
  }
  // The lower bound keeps an empty or incomplete directory from passing with nothing checked.
  EXPECT_GT(checked, 150);
}

TEST(DecodeImage, PngSuiteCorruptFilesAreRefused) {
  HB_REQUIRE_SHARED_TESTDATA("PngSuite");
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kSuite / "png")) {
    const std::string name = entry.path().stem().string();
    if (!name.starts_with("x")) continue;
    std::string error;
    EXPECT_FALSE(DecodeImage(ReadBytes(entry.path()), &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
    ++checked;
  }
  EXPECT_EQ(checked, 14);
}

TEST(DecodeImage, JpegDecodesToOpaqueRgba) {
  const int w = 64, h = 48;
  const auto source = Gradient(w, h);
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(stbi_write_jpg_to_func(AppendToVector, &jpeg, w, h, 4, source.data(), 95));

  std::string error;
  const auto image = DecodeImage(jpeg, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, w);
  EXPECT_EQ(image->height, h);
  ASSERT_EQ(image->rgba.size(), source.size());
  int worst = 0;
  // JPEG is lossy, so the test bounds the largest error of a single channel instead of asking for
  // equal bytes. Alpha is checked exactly below, because JPEG stores none and the decoder has to
  // fill in 255.
  for (size_t i = 0; i < source.size(); ++i) worst = std::max(worst, std::abs(int(image->rgba[i]) - int(source[i])));
  EXPECT_LE(worst, 16);
  for (size_t i = 3; i < image->rgba.size(); i += 4) ASSERT_EQ(image->rgba[i], 255);
}

TEST(DecodeImage, PixelLimitIsCheckedBeforeDecoding) {
  const auto png = EncodePng(100, 100, std::vector<uint8_t>(100 * 100 * 4, 7));
  std::string error;
  // The limit is inclusive: 100 x 100 is 10000 pixels, which passes at 10000 and fails at 9999.
  EXPECT_TRUE(DecodeImage(png, &error, 10000)) << error;
  EXPECT_FALSE(DecodeImage(png, &error, 9999));
  EXPECT_EQ(error, "image of 100x100 pixels exceeds the limit of 9999 pixels");

  // A well-formed header that claims 8000 x 8000 pixels (256 MB decoded) in a
  // file of a few hundred bytes: refused on the header alone.
  auto huge = png;
  // PNG stores numbers with the high byte first, so 8000 is written as 00 00 1F 40.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) huge[at + i] = uint8_t(v >> (24 - 8 * i));
  };
  // The width sits at byte 16, after the 8-byte signature and the length and type of the IHDR
  // chunk, 4 bytes each. The height follows at 20.
  put32(16, 8000);
  put32(20, 8000);
  // The chunk's CRC-32 covers the 4 type bytes and 13 data bytes, 12 to 28, and is stored at 29.
  // Without a fresh one the file could be refused for its checksum instead of its size.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 12; i < 12 + 4 + 13; ++i) {
    crc ^= huge[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  put32(29, crc ^ 0xFFFFFFFFu);
  EXPECT_FALSE(DecodeImage(huge, &error));
  EXPECT_EQ(error, "image of 8000x8000 pixels exceeds the limit of 16777216 pixels");
}

TEST(DecodeImage, OtherInputIsRefused) {
  const auto pixels = Gradient(8, 8);
  std::vector<uint8_t> bmp, tga;
  ASSERT_TRUE(stbi_write_bmp_to_func(AppendToVector, &bmp, 8, 8, 4, pixels.data()));
  ASSERT_TRUE(stbi_write_tga_to_func(AppendToVector, &tga, 8, 8, 4, pixels.data()));
  const auto png = EncodePng(8, 8, pixels);
  const std::string gif = "GIF89a\x08\x00\x08\x00";
  const std::string html = "<html><body>404 Not Found</body></html>";

  // The file without IEND loses its last 12 bytes, which are that whole chunk: length, type and
  // CRC with no data. BMP and TGA are complete pictures here and are refused for their format.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"bmp", bmp},
      {"tga", tga},
      {"gif", {gif.begin(), gif.end()}},
      {"html", {html.begin(), html.end()}},
      {"png signature only", {png.begin(), png.begin() + 8}},
      {"png cut in half", {png.begin(), png.begin() + png.size() / 2}},
      {"png without IEND", {png.begin(), png.end() - 12}},
      {"jpeg marker only", {0xFF, 0xD8, 0xFF}},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // The uncut file decodes, so the shortened copies above fail because of the cut and not because
  // of the picture.
  EXPECT_TRUE(DecodeImage(png));
}

// Inputs that broke an earlier decoder (see fuzz/make-regressions).
TEST(DecodeImage, RegressionInputsAreRefused) {
  const auto dht = ReadBytes(fs::path(HB_SOURCE_DIR) / "fuzz/crashes/image_jpeg_dht_counts");
  // A missing file would read as empty and be refused too, so the size check makes sure that the
  // real input is tested.
  ASSERT_EQ(dht.size(), 9u);
  std::string error;
  EXPECT_FALSE(DecodeImage(dht, &error));
  EXPECT_TRUE(error.starts_with("corrupt image: ")) << error;
}

TEST(DecodeImage, JpegPixelLimitIsCheckedOnTheHeader) {
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(stbi_write_jpg_to_func(AppendToVector, &jpeg, 64, 48, 4, Gradient(64, 48).data(), 90));
  std::string error;
  EXPECT_FALSE(DecodeImage(jpeg, &error, 64 * 48 - 1));
  EXPECT_EQ(error, "image of 64x48 pixels exceeds the limit of 3071 pixels");
  // The frame header's size fields patched to 60000 x 60000: refused before
  // a single scan line is decoded.
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // After the FF C0 marker come two length bytes and one precision byte, so the height is at
      // offset 5 and the width at 7. 60000 is 0xEA60. The product of 3.6 billion pixels does not
      // fit a signed 32-bit int, so the limit check has to count in a wider type.
      jpeg[i + 5] = 0xEA, jpeg[i + 6] = 0x60, jpeg[i + 7] = 0xEA, jpeg[i + 8] = 0x60;
      break;
    }
  }
  EXPECT_FALSE(DecodeImage(jpeg, &error));
  EXPECT_EQ(error, "image of 60000x60000 pixels exceeds the limit of 16777216 pixels");
}

TEST(DecodeImage, TruncatedInputNeverReadsPastTheEnd) {
  // Every prefix of a real file, each copied to its own exact-size buffer so a
  // sanitizer build sees any overread.
  const std::vector<uint8_t> png = EncodePng(16, 16, Gradient(16, 16));
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(stbi_write_jpg_to_func(AppendToVector, &jpeg, 16, 16, 4, Gradient(16, 16).data(), 90));
  // The cast gives both pointers the same type, which the braced list needs because png is const
  // and jpeg is not.
  for (const std::vector<uint8_t>* file : {&png, static_cast<const std::vector<uint8_t>*>(&jpeg)}) {
    for (size_t n = 0; n < file->size(); ++n) {
      const std::vector<uint8_t> prefix(file->begin(), file->begin() + n);
      // A cut JPEG may decode or be refused; if it decodes, the pixel buffer must still match the
      // stated size.
      if (auto image = DecodeImage(prefix)) {
        EXPECT_EQ(image->rgba.size(), size_t(image->width) * size_t(image->height) * 4);
      }
    }
  }
  // PNG prefixes can never pass: the chunk walk needs IEND.
  for (size_t n = 0; n < png.size(); ++n) {
    EXPECT_FALSE(DecodeImage(std::span(png.data(), n))) << n;
  }
}

}  // namespace
}  // namespace hb
