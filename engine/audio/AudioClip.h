// Sound data: 16-bit PCM samples, interleaved by channel. Loaded from
// content/audio/ (WAV with 8- or 16-bit PCM, or OGG) or generated from a
// scene value: { "generate": "tone", "seconds": 0.5, "frequency": 440 }
// or { "generate": "silence", "seconds": 1 }.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"

namespace hb {

class AudioClip : public Asset {
 public:
  int channels = 1;
  int frequency = 22050;         // sample frames per second
  std::vector<int16_t> samples;  // frames × channels

  size_t frameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  // Seconds of sound.
  double length() const { return frequency > 0 ? static_cast<double>(frameCount()) / frequency : 0; }

  // Decoders for untrusted bytes: a null result with `error` set, never a crash.
  static std::shared_ptr<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string& error);
  static std::shared_ptr<AudioClip> FromOgg(std::span<const uint8_t> bytes, std::string& error);
  // By extension (.wav, .ogg); a relative path is taken under `contentDir`.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, const std::string& contentDir,
                                             std::string& error);
  static std::shared_ptr<AudioClip> Generate(const nlohmann::ordered_json& spec, std::string& error);
  static std::shared_ptr<AudioClip> Tone(double seconds, double frequencyHz, int sampleRate = 22050);
  static std::shared_ptr<AudioClip> Silence(double seconds, int sampleRate = 22050);

  // Longest sound accepted from a file or a generator.
  static constexpr double kMaxSeconds = 600;
  static constexpr double kMaxGeneratedSeconds = 60;
};

}  // namespace hb
