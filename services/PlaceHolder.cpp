/*
 * Exposes a placement's name and its network list to reflection under their member names.
 */
#include "services/PlaceHolder.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void PlaceHolder::Reflect(TypeBuilder<PlaceHolder>& t) {
  t.Field("_placeholderName", &PlaceHolder::_placeholderName).Field("_adNetworkName", &PlaceHolder::_adNetworkName);
}

}  // namespace hb
