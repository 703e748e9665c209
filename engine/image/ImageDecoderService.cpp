// Every engine owns one decoder; it goes with the engine, abandoning what is
// still queued.
#include "engine/core/Engine.h"
#include "engine/image/ImageDecoder.h"

HB_ENGINE_SERVICE(Images, ServiceOrder::kRender) { engine.Provide(std::make_shared<hb::ImageDecoder>()); }

namespace hb {

ImageDecoder* ImageDecoder::Current() {
  Engine* e = Engine::Current();
  return e ? e->Get<ImageDecoder>() : nullptr;
}

}  // namespace hb
