/*
 * Registers both analytics identifiers under their member names, so reflection can reach them by
 * name.
 */
#include "services/OrtoAdAnalyticsIDS.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void OrtoAdAnalyticsIDS::Reflect(TypeBuilder<OrtoAdAnalyticsIDS>& t) {
  t.Field("_FlurryID", &OrtoAdAnalyticsIDS::_FlurryID).Field("_OneSignalID", &OrtoAdAnalyticsIDS::_OneSignalID);
}

}  // namespace hb
