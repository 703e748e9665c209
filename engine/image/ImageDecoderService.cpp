// Every engine owns one decoder; it goes with the engine, abandoning what is
// still queued.
#include "engine/core/Engine.h"
#include "engine/image/ImageDecoder.h"

namespace hb {

void InstallImagesService(Engine& engine) { engine.Provide(std::make_shared<ImageDecoder>()); }

ImageDecoder* ImageDecoder::Of(Engine& engine) { return engine.Get<ImageDecoder>(); }

}  // namespace hb
