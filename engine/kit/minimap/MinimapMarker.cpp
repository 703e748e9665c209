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
  onMap_ = false;
}

void MinimapMarker::OnEnable() {
  // Markers present when the map starts are taken then; later ones join here.
  if (Minimap* map = Minimap::Current(gameObject()->world())) map->Track(this);
}

void MinimapMarker::OnDestroy() {
  // A wolf that is gone leaves no icon behind on the map.
  RemoveIcon();
}

HB_REGISTER(MinimapMarker) {
  t.Field("icon", &MinimapMarker::icon)
      .Field("clampToRim", &MinimapMarker::clampToRim)
      .Field("objective", &MinimapMarker::objective)
      .Field("objectiveOrder", &MinimapMarker::objectiveOrder)
      .Field("threat", &MinimapMarker::threat);
  t.Method("RemoveIcon", &MinimapMarker::RemoveIcon);
}

}  // namespace hb
