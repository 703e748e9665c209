// Saves what GL has drawn so far (the back buffer, before it is shown) as a
// PNG: a debugging aid for looking at the windowed game from scripts.
#pragma once

#include <string>

namespace hb {

class FrameCapture {
 public:
  // False with the reason when the file cannot be written.
  static bool WritePng(const std::string& path, int width, int height, std::string& error);
};

}  // namespace hb
