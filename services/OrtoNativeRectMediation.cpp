/*
 * Binds the native rectangle slot's fields to name strings for reflection: the same four names
 * that the banner slot uses.
 */
#include "services/OrtoNativeRectMediation.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void OrtoNativeRectMediation::Reflect(TypeBuilder<OrtoNativeRectMediation>& t) {
  t.Field("_isEnabled", &OrtoNativeRectMediation::_isEnabled)
      .Field("_position", &OrtoNativeRectMediation::_position)
      .Field("_size", &OrtoNativeRectMediation::_size)
      .Field("_adNetworkName", &OrtoNativeRectMediation::_adNetworkName);
}

}  // namespace hb
