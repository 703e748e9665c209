#include "frontend/BusSelection.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/PlayerPrefz.h"
#include "foundation/SingleInstance.h"

namespace hb {

void BusSelection::Awake() { ClaimInstance(Instance, this, SingletonVariant::LastWins); }

GameObject* BusSelection::ChangeVehicle() {
  int index = PlayerPrefz::GetSelectedVehicle();
  Transform* t = transform();
  if (index < 0 || index >= t->childCount()) {
    HB_CONTENT_ERROR("no bus model " + std::to_string(index) + " (it has " + std::to_string(t->childCount()) + ")");
    return nullptr;
  }
  return t->GetChild(index)->gameObject();
}

HB_REGISTER(BusSelection) {}

}  // namespace hb
