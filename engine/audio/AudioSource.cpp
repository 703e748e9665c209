/*
 * Plays a component's clip and one-shots through the engine's AudioService. The source remembers
 * the id and clip of its main voice, while one-shots are tracked by the service under this owner.
 * Enabling may call Play; disabling and destroying both call Stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

AudioService* AudioSource::service() const { return gameObject() ? engine().Get<AudioService>() : nullptr; }

// Restarts the clip by stopping the previous main voice first. One-shots keep sounding, and paused
// ones resume because the pause is lifted for the whole source.
void AudioSource::Play() {
  AudioService* s = service();
  if (!s || !clip || !isActiveAndEnabled()) return;
  s->Stop(voice_);
  paused_ = false;
  s->SetPaused(*this, false);
  voice_ = s->Start(*this, clip, 1, false);
  voiceClip_ = clip.get();
}

// Own state is reset first, so it is cleared even when no service is found.
void AudioSource::Stop() {
  paused_ = false;
  voice_ = 0;
  voiceClip_ = nullptr;
  if (AudioService* s = service()) s->StopAll(*this);
}

void AudioSource::Pause() {
  if (AudioService* s = service()) s->SetPaused(*this, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (AudioService* s = service()) s->SetPaused(*this, false);
  paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  AudioService* s = service();
  if (!s || !shot || !isActiveAndEnabled()) return;
  s->Start(*this, std::move(shot), volumeScale, true);
  // New voices start unpaused, so a paused source has to pause again to hold this one.
  if (paused_) s->SetPaused(*this, true);
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  AudioService* s = service();
  if (!s) return false;
  // Comparing clips makes a swapped clip count as stopped at once, before the service's next
  // FrameBegin ends its voice.
  return (clip.get() == voiceClip_ && s->IsPlaying(voice_)) || s->AnyOneShotPlaying(*this);
}

float AudioSource::time() const {
  AudioService* s = service();
  return s ? static_cast<float>(s->Time(voice_)) : 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

HB_REGISTER(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute);
  t.Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause);
}

}  // namespace hb
