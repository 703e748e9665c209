#include "services/CrossPromoBanner.h"

#include "engine/core/Coroutine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/SingleInstance.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoServices.h"
#include "services/PromotedApps.h"
#include "services/ServiceInstance.h"

namespace hb {

CrossPromoBanner* CrossPromoBanner::Instance() {
  return ServiceInstance(&OrtoServices::crossPromoBanner, &OrtoServices::inertCrossPromoBanner);
}

bool CrossPromoBanner::IsPresent() { return Instance()->IsLive(); }
bool CrossPromoBanner::IsLive() const { return IsSceneComponent(*this); }

void CrossPromoBanner::Awake() {
  if (OrtoServices* s = ServicesOf(*this)) ClaimInstance(s->crossPromoBanner, this, SingletonVariant::SurvivesDuplicatesRemoved);
}

void CrossPromoBanner::Start() {
  CallOnClick(_crossPromoBtn, *this, &CrossPromoBanner::OnClick);
  SetPanelScale(_CrossPromoPannel, 0);
  if (GameObject* p = _CrossPromoPannel.get()) p->SetActive(false);
  if (Image* img = ButtonImage(_crossPromoBtn)) img->SetEnabled(false);
  ListenForApps(&OrtoServices::onCrossPromoBannerLoaded, loadedSub_, *this, &CrossPromoBanner::OnBannersLoaded);
}

void CrossPromoBanner::OnDestroy() {
  loadedSub_.Disconnect();
}

void CrossPromoBanner::OnBannersLoaded(const std::vector<AppDetails>& apps) {
  OrtoLogsManager::DebugLog(*this, "onCrossPromoBannerLoaded");
  // The coroutine starts only when Take accepts the list; a refusal leaves the panel as it was.
  if (rotation_.Take(apps)) StartCoroutine(PromoRotation::Run([this] { ShowNextBanner(); }));
}

void CrossPromoBanner::ShowNextBanner() {
  // A null turn ends here, before the panel is activated, so a button without a game is not
  // brought up.
  const AppDetails* app = rotation_.Turn(currentIndex);
  if (!app) return;
  if (GameObject* p = _CrossPromoPannel.get()) p->SetActive(true);
  Image* img = ButtonImage(_crossPromoBtn);
  if (img) img->SetEnabled(true);
  ShowPromotedApp(*app, img, currentURL, currentPackage);
}

void CrossPromoBanner::ShowCrossPromoBanner() {
  if (IsLive()) SetPanelScale(_CrossPromoPannel, 1);
}
void CrossPromoBanner::HideCrossPromoBanner() {
  if (IsLive()) SetPanelScale(_CrossPromoPannel, 0);
}

void CrossPromoBanner::OnClick() {
  if (!IsLive()) return;
  OpenPromotedApp("cp_banner_clk_" + currentPackage, currentURL);
}

HB_REGISTER(CrossPromoBanner) {
  using C = CrossPromoBanner;
  t.Field("currentIndex", &C::currentIndex)
      .Field("currentURL", &C::currentURL)
      .Field("currentPackage", &C::currentPackage)
      .Field("_crossPromoBtn", &C::_crossPromoBtn)
      .Field("_CrossPromoPannel", &C::_CrossPromoPannel);
  t.Method("ShowCrossPromoBanner", &C::ShowCrossPromoBanner)
      .Method("HideCrossPromoBanner", &C::HideCrossPromoBanner)
      .Method("OnClick", &C::OnClick);
}

}  // namespace hb
