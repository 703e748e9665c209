/*
 * Signs a light in with the engine's RenderService when it is enabled and out again when it is
 * disabled or destroyed; without that service both calls do nothing.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/RenderService.h"

namespace hb {

void Light::OnEnable() {
  if (auto* r = engine().Get<RenderService>()) r->Add(this);
}

void Light::OnDisable() {
  if (auto* r = engine().Get<RenderService>()) r->Remove(this);
}

HB_REGISTER(Light) {
  t.Field("type", &Light::lightType)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle);
}

}  // namespace hb
