// Plays the engine's voices on the sound device through SDL2_mixer. Each
// clip is converted once to the device's format while any voice uses it;
// each voice takes a mixer channel. Play time is kept from the frame clock,
// as the headless back end does, while "is playing" asks the device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace hb {

class SdlAudioBackend : public AudioBackend {
 public:
  // Null, with the reason in `error`, when there is no sound device.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  void Start(VoiceId id, const AudioClip& clip, float volume, bool loop) override;
  void Stop(VoiceId id) override;
  void SetPaused(VoiceId id, bool paused) override;
  void SetVolume(VoiceId id, float volume) override;
  void SetLoop(VoiceId id, bool loop) override;
  void SetGlobalPause(bool paused) override;
  void SetMasterVolume(float volume) override;
  bool IsPlaying(VoiceId id) const override;
  double Time(VoiceId id) const override;
  void Advance(double unscaledDt) override;

  // The application went to the background: everything holds, whatever the
  // game's own pause says.
  void SetDevicePaused(bool paused);

  int deviceFrequency() const { return frequency_; }
  int deviceChannels() const { return channels_; }
  size_t voiceCount() const { return voices_.size(); }
  size_t convertedClipCount() const;

 private:
  struct Sound {
    const AudioClip* clip = nullptr;
    std::vector<uint8_t> pcm;  // device format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
    ~Sound();
  };
  struct Voice {
    VoiceId id;
    int channel;
    std::shared_ptr<Sound> sound;
    double length;
    double time;
    float volume;
    bool loop;
    bool paused;
  };
  SdlAudioBackend() = default;
  std::shared_ptr<Sound> SoundFor(const AudioClip& clip);
  int Play(const Sound& sound, bool loop);
  void Apply(const Voice& v) const;
  bool Alive(const Voice& v) const;
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void Remove(VoiceId id);

  int frequency_ = 0;
  uint16_t format_ = 0;
  int channels_ = 0;
  std::vector<Voice> voices_;
  std::vector<std::weak_ptr<Sound>> sounds_;
  std::vector<VoiceId> channelOwner_;
  float master_ = 1;
  bool globalPause_ = false;
  bool devicePause_ = false;
};

}  // namespace hb
