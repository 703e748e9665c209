// A sound channel on a scene object: one clip at a time, plus one-shots
// that overlap it. Enabling a source with `playOnAwake` starts its clip;
// disabling it (or its object) stops everything it plays. Giving it another
// clip stops the clip playing.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

namespace hb {

class AudioService;

class AudioSource : public Component {
  HB_COMPONENT(AudioSource)
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;  // 0..1
  bool playOnAwake = true;
  bool mute = false;

  // From the beginning of `clip`; does nothing without a clip or while disabled.
  void Play();
  void Stop();  // the clip and the one-shots
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);

  // The clip or a one-shot is sounding (a paused source is not playing; the
  // listener's pause does not change this).
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioService* service() const;
  VoiceId voice_ = 0;
  const AudioClip* voiceClip_ = nullptr;  // what voice_ plays
  bool paused_ = false;
};

}  // namespace hb
