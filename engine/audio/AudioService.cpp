#include "engine/audio/AudioService.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/Engine.h"

namespace hb {

AudioService::AudioService(Engine* engine) : engine_(engine), backend_(std::make_unique<HeadlessAudioBackend>()) {}

AudioService::~AudioService() {
  for (const Voice& v : voices_) backend_->Stop(v.id);
}

AudioService* AudioService::Of(Engine& engine) { return engine.Get<AudioService>(); }

// Old voices are stopped while their back end still exists, and the new one receives the current
// pause and volume. `nextId_` carries on, so ids held by sources cannot match a later voice.
void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  for (const Voice& v : voices_) backend_->Stop(v.id);
  voices_.clear();
  backend_ = std::move(backend);
  backend_->SetGlobalPause(paused_);
  backend_->SetMasterVolume(volume_);
}

// Volume 0.8 with scale 0.5 gives 0.4; a negative scale counts as 0.
float AudioService::VolumeOf(const AudioSource& s, float scale) {
  return s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * std::max(0.0f, scale);
}

// Returns 0 for a null clip. Real ids start at 1, so 0 means no voice.
VoiceId AudioService::Start(AudioSource& owner, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot) {
  if (!clip) return 0;
  VoiceId id = nextId_++;
  bool loop = !oneShot && owner.loop;
  float vol = VolumeOf(owner, volumeScale);
  backend_->Start(id, *clip, vol, loop);
  voices_.push_back({id, Ref<AudioSource>(&owner), &owner, std::move(clip), volumeScale, vol, loop, oneShot});
  return id;
}

void AudioService::Stop(VoiceId id) {
  if (id == 0) return;
  backend_->Stop(id);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

// Matches by address, without going through the Ref.
void AudioService::StopAll(const AudioSource& owner) {
  for (const Voice& v : voices_)
    if (v.ownerRaw == &owner) backend_->Stop(v.id);
  std::erase_if(voices_, [&owner](const Voice& v) { return v.ownerRaw == &owner; });
}

void AudioService::SetPaused(const AudioSource& owner, bool paused) {
  for (const Voice& v : voices_)
    if (v.ownerRaw == &owner) backend_->SetPaused(v.id, paused);
}

const AudioService::Voice* AudioService::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

bool AudioService::IsPlaying(VoiceId id) const { return id != 0 && Find(id) && backend_->IsPlaying(id); }

bool AudioService::AnyOneShotPlaying(const AudioSource& owner) const {
  for (const Voice& v : voices_)
    if (v.ownerRaw == &owner && v.oneShot && backend_->IsPlaying(v.id)) return true;
  return false;
}

double AudioService::Time(VoiceId id) const { return Find(id) ? backend_->Time(id) : 0; }

void AudioService::SetPause(bool paused) {
  paused_ = paused;
  backend_->SetGlobalPause(paused);
}

void AudioService::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->SetMasterVolume(volume_);
}

void AudioService::FrameBegin() {
  // Follow what game code changed on the sources since the last frame.
  for (Voice& v : voices_) {
    AudioSource* s = v.owner.get();
    // A voice ends when its source is gone or, unless it is a one-shot, when the source holds
    // another clip.
    if (!s || (!v.oneShot && s->clip != v.clip)) {
      backend_->Stop(v.id);
      continue;
    }
    float vol = VolumeOf(*s, v.volumeScale);
    if (vol != v.volume) backend_->SetVolume(v.id, v.volume = vol);
    if (!v.oneShot && s->loop != v.loop) backend_->SetLoop(v.id, v.loop = s->loop);
  }
  backend_->Advance(engine_ ? engine_->time().unscaledDeltaTime : 0);
  // Runs after Advance, so voices that ended this frame and those stopped above go together,
  // releasing their clips.
  std::erase_if(voices_, [this](const Voice& v) { return !backend_->IsPlaying(v.id); });
}

void InstallAudioService(Engine& engine) { engine.Provide(std::make_shared<AudioService>(&engine)); }

}  // namespace hb
