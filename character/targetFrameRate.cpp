#include "character/targetFrameRate.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void targetFrameRate::Start() { Application::SetTargetFrameRate(300); }

void targetFrameRate::OnDestroy() {
  if (Application::targetFrameRate() == 300) Application::SetTargetFrameRate(-1);
}

HB_REGISTER(targetFrameRate) {}

}  // namespace hb
