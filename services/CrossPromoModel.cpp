/*
 * Registers the layout fields of one screen's icon under their member names, so that reflection
 * can reach them by name.
 */
#include "services/CrossPromoModel.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void CrossPromoModel::Reflect(TypeBuilder<CrossPromoModel>& t) {
  t.Field("_screenName", &CrossPromoModel::_screenName)
      .Field("hideButtonShowstatus", &CrossPromoModel::hideButtonShowstatus)
      .Field("iconPosition", &CrossPromoModel::iconPosition)
      .Field("iconSize", &CrossPromoModel::iconSize);
}

}  // namespace hb
