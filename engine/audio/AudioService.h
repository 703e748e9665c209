// The engine's sound service: owns the back end, the voices that sources
// start, the listener's pause and master volume. Each frame it follows the
// sources' volume, mute and loop settings and lets the back end's clock run.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Fwd.h"
#include "engine/core/Object.h"

namespace hb {

class AudioClip;
class AudioSource;

class AudioService : public FrameHooks {
 public:
  explicit AudioService(Engine* engine = nullptr);
  ~AudioService() override;

  // Swaps the back end (the windowed host does this at start-up). Voices of
  // the old one are stopped.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // A one-shot voice ignores the source's clip and loop settings.
  VoiceId Start(AudioSource& owner, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot);
  void Stop(VoiceId id);
  void StopAll(const AudioSource& owner);
  void SetPaused(const AudioSource& owner, bool paused);
  bool IsPlaying(VoiceId id) const;
  bool AnyOneShotPlaying(const AudioSource& owner) const;
  double Time(VoiceId id) const;

  // The listener: everything paused at once, and the master volume (0..1).
  void SetPause(bool paused);
  bool paused() const { return paused_; }
  void SetVolume(float volume);
  float volume() const { return volume_; }

  size_t voiceCount() const { return voices_.size(); }

  void FrameBegin() override;

  static AudioService* Of(Engine& engine);  // null in an engine without one

 private:
  struct Voice {
    VoiceId id;
    Ref<AudioSource> owner;
    const AudioSource* ownerRaw;
    std::shared_ptr<AudioClip> clip;
    float volumeScale;
    float volume;  // last sent to the back end
    bool loop;
    bool oneShot;
  };
  static float VolumeOf(const AudioSource& s, float scale);
  const Voice* Find(VoiceId id) const;

  Engine* engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float volume_ = 1;
  bool paused_ = false;
};

}  // namespace hb
