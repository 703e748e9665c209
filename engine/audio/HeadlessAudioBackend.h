// Plays nothing and keeps the clock: a voice runs for exactly its clip's
// length on unscaled frame time, so is-playing tells the truth without a
// device. The listener's pause holds every voice.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace hb {

class HeadlessAudioBackend : public AudioBackend {
 public:
  void Start(VoiceId id, const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId id) override;
  void SetPaused(VoiceId id, bool paused) override;
  void SetVolume(VoiceId id, float volume) override;
  void SetLoop(VoiceId id, bool loop) override;
  void SetGlobalPause(bool paused) override { globalPause_ = paused; }
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }
  bool IsPlaying(VoiceId id) const override { return Find(id) != nullptr; }
  double Time(VoiceId id) const override;
  void Advance(double unscaledDt) override;

  // For tests: what a device would hear.
  float volume(VoiceId id) const;
  float masterVolume() const { return masterVolume_; }
  size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    VoiceId id;
    double length;
    double time;
    float volume;
    bool loop;
    bool paused;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  std::vector<Voice> voices_;
  float masterVolume_ = 1;
  bool globalPause_ = false;
};

}  // namespace hb
