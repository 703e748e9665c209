/*
 * Sets one application-wide target in Start and does no work per frame.
 */
#include "character/targetFrameRate.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void targetFrameRate::Start() { Application::SetTargetFrameRate(300); }

HB_REGISTER(targetFrameRate) {}

}  // namespace hb
