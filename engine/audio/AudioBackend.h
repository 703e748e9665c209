// What plays sound: the headless clock, or a device back end that the
// windowed host installs at start-up (AudioService::SetBackend). Voices are
// numbered by the service, so ids never repeat, even across back ends.
#pragma once

#include <cstdint>

namespace hb {

class AudioClip;

using VoiceId = uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Starts `clip` from its beginning. The clip outlives the voice.
  virtual void Start(VoiceId id, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId id) = 0;
  virtual void SetPaused(VoiceId id, bool paused) = 0;
  virtual void SetVolume(VoiceId id, float volume) = 0;
  virtual void SetLoop(VoiceId id, bool loop) = 0;
  // Everything at once: the listener's pause and master volume.
  virtual void SetGlobalPause(bool paused) = 0;
  virtual void SetMasterVolume(float volume) = 0;

  // False once a voice has ended (a non-looping clip ran out) or was stopped.
  virtual bool IsPlaying(VoiceId id) const = 0;
  // Seconds into the clip.
  virtual double Time(VoiceId id) const = 0;

  // Called at the start of every frame with the unscaled frame time.
  virtual void Advance(double unscaledDt) {}
};

}  // namespace hb
