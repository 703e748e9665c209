#include "services/CrossPromoBanner.h"

#include "services/OrtoServices.h"
#include "services/SingleInstance.h"

namespace hb {

CrossPromoBanner* CrossPromoBanner::Instance() {
  OrtoServices* s = OrtoServices::Current();
  if (!s) {
    static CrossPromoBanner inert;  // never in a scene: every operation returns at once
    return &inert;
  }
  if (CrossPromoBanner* c = FindSingleInstance(s->crossPromoBanner)) return c;
  return &s->inertCrossPromoBanner();
}

bool CrossPromoBanner::IsPresent() { return Instance()->IsLive(); }
bool CrossPromoBanner::IsLive() const { return IsSceneComponent(*this); }

void CrossPromoBanner::Awake() {
  if (OrtoServices* s = OrtoServices::Current(); s && !s->crossPromoBanner) s->crossPromoBanner = Ref<CrossPromoBanner>(this);
}
void CrossPromoBanner::OnDestroy() {}

void CrossPromoBanner::ShowCrossPromoBanner() {}
void CrossPromoBanner::HideCrossPromoBanner() {}

HB_REGISTER(CrossPromoBanner) {
  t.Method("ShowCrossPromoBanner", &CrossPromoBanner::ShowCrossPromoBanner)
      .Method("HideCrossPromoBanner", &CrossPromoBanner::HideCrossPromoBanner);
}

}  // namespace hb
