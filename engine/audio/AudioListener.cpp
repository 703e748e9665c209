/*
 * Forwards the static pause and volume calls to the running engine's AudioService; without one,
 * the setters do nothing and the getters report not paused and a volume of 1.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioService.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void AudioListener::SetPause(bool paused) {
  if (AudioService* s = AudioService::Current()) s->SetPause(paused);
}

bool AudioListener::pause() {
  AudioService* s = AudioService::Current();
  return s && s->paused();
}

void AudioListener::SetVolume(float volume) {
  if (AudioService* s = AudioService::Current()) s->SetVolume(volume);
}

float AudioListener::volume() {
  AudioService* s = AudioService::Current();
  return s ? s->volume() : 1;
}

HB_REGISTER(AudioListener) {}

}  // namespace hb
