// The size of the game's screen in pixels (the window, or 1280 × 720 headless).
#pragma once

#include "engine/core/RunningEngine.h"
#include "engine/render/RenderService.h"

namespace hb {

class Screen {
 public:
  static int width() {
    RenderService* r = RunningService<RenderService>();
    return r ? r->width() : 1280;
  }
  static int height() {
    RenderService* r = RunningService<RenderService>();
    return r ? r->height() : 720;
  }
};

}  // namespace hb
