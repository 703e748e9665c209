#include "frontend/ChangeBusMaterial.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void ChangeBusMaterial::Start() {
  // With the flag set but an empty list, index 0 is already out of range, so the call logs an
  // error and paints nothing.
  if (useColor) changeColor(0);
  if (useTexture) changeTexture(0);
}

void ChangeBusMaterial::changeColor(int index) {
  if (index < 0 || static_cast<size_t>(index) >= colors.size())
    return HB_CONTENT_ERROR("no colour " + std::to_string(index) + " (it has " + std::to_string(colors.size()) + ")");
  for (const auto& m : mats)
    if (m) m->SetColor("_Color", colors[static_cast<size_t>(index)]);
}

void ChangeBusMaterial::changeTexture(int index) {
  if (index < 0 || static_cast<size_t>(index) >= textures.size())
    return HB_CONTENT_ERROR("no texture " + std::to_string(index) + " (it has " + std::to_string(textures.size()) +
                            ")");
  for (const auto& m : mats) {
    if (!m) continue;
    m->SetTexture("_MainTex", textures[static_cast<size_t>(index)]);
    Log::Info("Material Selected:" + std::to_string(index));
  }
}

HB_REGISTER(ChangeBusMaterial) {
  t.Field("useColor", &ChangeBusMaterial::useColor)
      .Field("useTexture", &ChangeBusMaterial::useTexture)
      .Field("colors", &ChangeBusMaterial::colors)
      .Field("textures", &ChangeBusMaterial::textures)
      .Field("mats", &ChangeBusMaterial::mats);
  t.Method("changeColor", &ChangeBusMaterial::changeColor).Method("changeTexture", &ChangeBusMaterial::changeTexture);
}

}  // namespace hb
