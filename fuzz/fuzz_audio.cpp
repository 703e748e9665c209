// Sound files: both decoders on every input, then a check that what comes
// back is whole frames at a sane rate.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

namespace {
void Check(const std::shared_ptr<hb::AudioClip>& clip) {
  if (!clip) return;
  if (clip->channels <= 0 || clip->frequency <= 0) __builtin_trap();
  if (clip->samples.size() % static_cast<size_t>(clip->channels) != 0) __builtin_trap();
  if (clip->length() > hb::AudioClip::kMaxSeconds + 1) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  std::string error;
  Check(hb::AudioClip::FromWav(bytes, error));
  error.clear();
  Check(hb::AudioClip::FromOgg(bytes, error));
  return 0;
}
