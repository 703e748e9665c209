// Downloaded promotion pictures under the limits the game ships: a picture
// that decodes must come out at 100 x 100, and none may cost more than the
// run's -timeout (the worst one inside the limits takes tens of milliseconds).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/image/ImageDecoder.h"
#include "services/CrossPromotionServerController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static hb::ImageDecoder decoder(false);
  const hb::ImageRequest request = hb::CrossPromotionServerController::PictureRequest();
  auto job = decoder.Decode(std::string(reinterpret_cast<const char*>(data), size), request);
  decoder.FrameBegin();
  if (!job->IsDone()) __builtin_trap();
  if (const auto& picture = job->Result()) {
    if (picture->width != request.width || picture->height != request.height) __builtin_trap();
    if (picture->rgba.size() != size_t(picture->width) * size_t(picture->height) * 4) __builtin_trap();
  } else if (job->Error().empty()) {
    __builtin_trap();
  }
  return 0;
}
