#include "gameplay/MissionDressing.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Terrain.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "frontend/BusSelection.h"
#include "frontend/SeasonChoice.h"

namespace hb {

namespace {
constexpr const char* kWinterCoat = "winter";
}  // namespace

void MissionDressing::Start() {
  if (BusSelection* yard = busYard.get()) {
    GameObject* chosen = yard->ChangeVehicle();  // logs an index it has no model for
    Transform* t = yard->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      GameObject* bus = t->GetChild(i)->gameObject();
      bus->SetActive(bus == chosen);
    }
  }
  season = SeasonChoice::Stored();
  const bool isWinter = season == SeasonChoice::kWinter;
  for (const auto& o : winter)
    if (GameObject* go = o.get()) go->SetActive(isWinter);
  for (const auto& o : summer)
    if (GameObject* go = o.get()) go->SetActive(!isWinter);
  if (Camera* cam = sky.get(); cam && isWinter) cam->backgroundColor = winterSky;
  if (!isWinter) return;
  if (Terrain* t = ground.get(); t && !winterGround.empty()) {
    t->terrainData.layerColors = winterGround;
    t->MarkChanged();
  }
  for (const auto& o : snowy)
    if (GameObject* go = o.get())
      for (SkinnedMeshRenderer* r : go->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        if (r->ShowCoat(kWinterCoat)) ++snowed;
}

HB_REGISTER(MissionDressing) {
  t.Field("busYard", &MissionDressing::busYard)
      .Field("winter", &MissionDressing::winter)
      .Field("summer", &MissionDressing::summer)
      .Field("snowy", &MissionDressing::snowy)
      .Field("sky", &MissionDressing::sky)
      .Field("winterSky", &MissionDressing::winterSky)
      .Field("ground", &MissionDressing::ground)
      .Field("winterGround", &MissionDressing::winterGround)
      .Field("season", &MissionDressing::season)
      .Field("snowed", &MissionDressing::snowed);
}

}  // namespace hb
