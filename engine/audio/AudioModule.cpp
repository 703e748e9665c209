// Registration of the engine/audio module: every type, static field, service,
// scenario step and asset loader it brings.
#include "engine/core/Registry.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace hb {

void AddAudioClipLoaders();
void InstallAudioService(Engine& engine);
void AddAudioSteps(Registry& r);

void RegisterAudio(Registry& r) {
  if (!r.Begin("Audio")) return;
  r.Type<AudioListener>();
  r.Type<AudioSource>();
  AddAudioClipLoaders();
  r.Service(ServiceOrder::kAudio, &InstallAudioService);
  AddAudioSteps(r);
}

}  // namespace hb
