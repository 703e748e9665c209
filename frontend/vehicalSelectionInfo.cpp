/*
 * Ties each member of a bus entry to the text key it is stored under, through a static function
 * because the entry is a plain struct rather than a component.
 */
#include "frontend/vehicalSelectionInfo.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void vehicalSelectionInfo::Reflect(TypeBuilder<vehicalSelectionInfo>& t) {
  // A key that differs from its member's name still works; changing a key cuts off data saved
  // under it.
  t.Field("vehical", &vehicalSelectionInfo::vehical)
      .Field("locked", &vehicalSelectionInfo::locked)
      .Field("selectBtn", &vehicalSelectionInfo::selectBtn)
      .Field("selectedBtn", &vehicalSelectionInfo::selectedBtn)
      .Field("buyBtn", &vehicalSelectionInfo::buyBtn)
      .Field("buyText", &vehicalSelectionInfo::buyText)
      .Field("unlockCash", &vehicalSelectionInfo::unlockCash)
      .Field("maxSteeringAngle", &vehicalSelectionInfo::maxSteeringAngle)
      .Field("clutchInertia", &vehicalSelectionInfo::clutchInertia)
      .Field("maxSpeed", &vehicalSelectionInfo::maxSpeed);
}

}  // namespace hb
