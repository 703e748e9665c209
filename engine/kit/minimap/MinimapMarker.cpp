#include "engine/kit/minimap/MinimapMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/kit/minimap/Minimap.h"

namespace hb {

bool MinimapMarker::hasIcon() const {
  GameObject* go = icon.get();
  return go && !go->destroyRequested();
}

void MinimapMarker::RemoveIcon() {
  if (hasIcon()) gameObject()->world().Destroy(icon.get());
  icon.reset();
}

void MinimapMarker::OnEnable() {
  // Markers switched on after the map started join it here; the map picks up
  // the ones present at its own start.
  if (Minimap* map = gameObject()->world().FindObjectOfType<Minimap>()) map->Track(this);
}

HB_REGISTER(MinimapMarker) {
  t.Field("icon", &MinimapMarker::icon);
  t.Method("RemoveIcon", &MinimapMarker::RemoveIcon);
}

}  // namespace hb
