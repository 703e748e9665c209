/*
 * Binds the interstitial placement list to the name "_placeHolder" for reflection.
 */
#include "services/OrtoInterstitialMediation.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

void OrtoInterstitialMediation::Reflect(TypeBuilder<OrtoInterstitialMediation>& t) {
 t.Field("_placeHolder", &OrtoInterstitialMediation::_placeHolder); 
}

}  // namespace hb
