// Pictures that cost a decoder much more than their size suggests, written
// with the same libraries that read them: a flat progressive JPEG whose every
// scan is another pass over the whole picture, and a flat PNG that inflates
// a thousandfold. For the image and services tests and the promotion-picture
// bench.
#pragma once

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace hb::test {

// Compresses a `width` x `height` RGB JPEG: `configure` adjusts the defaults,
// `fill` writes row y.
template <class Configure, class Fill>
std::string WriteJpeg(int width, int height, Configure&& configure, Fill&& fill) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  configure(cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(size_t(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    fill(int(cinfo.next_scanline), row);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

// A `width` x `height` colour JPEG of one flat grey, in exactly `scans` scans
// (at least 1): one DC scan, then one scan per component and AC coefficient,
// refined bit by bit once every coefficient has had its first pass.
inline std::string ProgressiveJpeg(int width, int height, int scans, uint8_t grey = 128) {
  scans = std::max(scans, 1);
  const int passes = 3 * 63;  // each component's AC coefficients, one scan each
  int low = 0;                // successive-approximation bits held back at first
  while (1 + (low + 1) * passes < scans && low < 9) ++low;
  std::vector<jpeg_scan_info> script;
  auto add = [&](int comps, int c, int k, int ah, int al) {
    if (int(script.size()) >= scans) return;
    jpeg_scan_info s{};
    s.comps_in_scan = comps;
    for (int i = 0; i < comps; ++i) s.component_index[i] = comps == 1 ? c : i;
    s.Ss = k;
    s.Se = k;
    s.Ah = ah;
    s.Al = al;
    script.push_back(s);
  };
  add(3, 0, 0, 0, 0);
  for (int bit = low; bit >= 0; --bit) {
    for (int c = 0; c < 3; ++c)
      for (int k = 1; k < 64; ++k) add(1, c, k, bit == low ? 0 : bit + 1, bit);
  }
  return WriteJpeg(
      width, height,
      [&](jpeg_compress_struct& cinfo) {
        // Full-size chroma, so that every component costs as much as the luma.
        for (int c = 0; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
        cinfo.scan_info = script.data();
        cinfo.num_scans = int(script.size());
      },
      [&](int, std::vector<uint8_t>& row) { std::fill(row.begin(), row.end(), grey); });
}

// A plain baseline JPEG of `width` x `height`, colour changing across it.
inline std::string BaselineJpeg(int width, int height, int quality = 90) {
  return WriteJpeg(
      width, height, [&](jpeg_compress_struct& cinfo) { jpeg_set_quality(&cinfo, quality, TRUE); },
      [&](int y, std::vector<uint8_t>& row) {
        for (int x = 0; x < width; ++x) {
          row[size_t(x) * 3] = uint8_t(x * 255 / std::max(width - 1, 1));
          row[size_t(x) * 3 + 1] = uint8_t(y * 255 / std::max(height - 1, 1));
          row[size_t(x) * 3 + 2] = 64;
        }
      });
}

// A `width` x `height` RGB PNG of one colour, compressed as hard as zlib can.
inline std::string FlatPng(int width, int height, uint8_t r = 40, uint8_t g = 160, uint8_t b = 90) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
      },
      nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[size_t(x) * 3] = r;
    row[size_t(x) * 3 + 1] = g;
    row[size_t(x) * 3 + 2] = b;
  }
  for (int y = 0; y < height; ++y) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace hb::test
