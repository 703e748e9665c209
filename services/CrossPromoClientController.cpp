#include "services/CrossPromoClientController.h"

#include "services/OrtoServices.h"
#include "services/SingleInstance.h"

namespace hb {

CrossPromoClientController* CrossPromoClientController::Instance() {
  OrtoServices* s = OrtoServices::Current();
  if (!s) {
    static CrossPromoClientController inert;  // never in a scene: every operation returns at once
    return &inert;
  }
  if (CrossPromoClientController* c = FindSingleInstance(s->crossPromoClient)) return c;
  return &s->inertCrossPromoClient();
}

bool CrossPromoClientController::IsPresent() { return Instance()->IsLive(); }
bool CrossPromoClientController::IsLive() const { return IsSceneComponent(*this); }

void CrossPromoClientController::Awake() {
  if (OrtoServices* s = OrtoServices::Current(); s && !s->crossPromoClient) s->crossPromoClient = Ref<CrossPromoClientController>(this);
}
void CrossPromoClientController::OnDestroy() {}

void CrossPromoClientController::ShowIcons(ScreeName) {}
void CrossPromoClientController::HideIcons() {}

HB_REGISTER(CrossPromoClientController) {
  t.Method("ShowIcons", &CrossPromoClientController::ShowIcons).Method("HideIcons", &CrossPromoClientController::HideIcons);
}

}  // namespace hb
