#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioService.h"
#include "engine/core/RunningEngine.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void AudioListener::SetPause(bool paused) {
  if (AudioService* s = RunningService<AudioService>()) s->SetPause(paused);
}

bool AudioListener::pause() {
  AudioService* s = RunningService<AudioService>();
  return s && s->paused();
}

void AudioListener::SetVolume(float volume) {
  if (AudioService* s = RunningService<AudioService>()) s->SetVolume(volume);
}

float AudioListener::volume() {
  AudioService* s = RunningService<AudioService>();
  return s ? s->volume() : 1;
}

HB_REGISTER(AudioListener) {}

}  // namespace hb
