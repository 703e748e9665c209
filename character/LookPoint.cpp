/*
 * Registers the fields of a look point under the names by which data refers to them.
 */
#include "character/LookPoint.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void LookPoint::Reflect(TypeBuilder<LookPoint>& t) {
  t.Field("pointName", &LookPoint::pointName)
      .Field("positionPoint", &LookPoint::positionPoint)
      .Field("eulerAngle", &LookPoint::eulerAngle)
      .Field("freeRotation", &LookPoint::freeRotation);
}

}  // namespace hb
