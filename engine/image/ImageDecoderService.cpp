// Every engine owns one decoder; it goes with the engine, abandoning what is
// still queued.
#include "engine/core/Engine.h"
#include "engine/image/ImageDecoder.h"

namespace hb {

void InstallImagesService(Engine& engine) { engine.Provide(std::make_shared<ImageDecoder>()); }

ImageDecoder* ImageDecoder::Current() {
  Engine* e = Engine::Current();
  return e ? e->Get<ImageDecoder>() : nullptr;
}

}  // namespace hb
