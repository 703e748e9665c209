/*
 * Binds the rewarded placement list to the name "_placeHolder" for reflection.
 */
#include "services/OrtoRewardedMediation.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void OrtoRewardedMediation::Reflect(TypeBuilder<OrtoRewardedMediation>& t) {
 t.Field("_placeHolder", &OrtoRewardedMediation::_placeHolder); 
}

}  // namespace hb
