/*
 * Copies the back buffer into memory, flips it, makes it opaque and writes it out as a PNG, so it
 * needs a current GL context and must run before the swap.
 */
#include "app/FrameCapture.h"

#include "app/GlApi.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <stb/stb_image_write.h>

namespace hb {

bool FrameCapture::WritePng(const std::string& path, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "nothing drawn yet";
    return false;
  }
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
  // Rows arrive without padding, matching the row size used for the flip and the PNG stride.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom to top; a PNG's top to bottom.
  std::vector<uint8_t> swap(row);
  // An odd height leaves its middle row in place: of 5 rows, 0 swaps with 4 and 1 with 3.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
  if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), static_cast<int>(row))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace hb
