#include "services/CrossPromoClientController.h"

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

CrossPromoClientController* CrossPromoClientController::Instance() {
  return ServiceInstance(&OrtoServices::crossPromoClient, &OrtoServices::inertCrossPromoClient);
}

bool CrossPromoClientController::IsPresent() { return Instance()->IsLive(); }
bool CrossPromoClientController::IsLive() const { return IsSceneComponent(*this); }

void CrossPromoClientController::Awake() {
  OrtoServices* s = ServicesOf(*this);
  if (s && ClaimInstance(s->crossPromoClient, this, SingletonVariant::SurvivesDuplicatesRemoved)) HideFlag = false;
}

void CrossPromoClientController::Start() {
  CallOnClick(_crossPromoBtn, *this, &CrossPromoClientController::OnClick);
  SetPanelScale(_CrossPromoPannel, 0);
  if (GameObject* p = _CrossPromoPannel.get()) p->SetActive(false);
  if (Image* img = ButtonImage(_crossPromoBtn)) img->SetEnabled(false);
  if (Image* badge = _Bagde.get()) badge->SetEnabled(false);
  ListenForApps(&OrtoServices::onCrossPromoIconLoaded, loadedSub_, *this, &CrossPromoClientController::OnIconsLoaded);
}

void CrossPromoClientController::OnDestroy() {
  loadedSub_.Disconnect();
}

void CrossPromoClientController::OnIconsLoaded(const std::vector<AppDetails>& apps) {
  OrtoLogsManager::DebugLog(*this, "onCrossPromoIconLoaded");
  if (rotation_.Take(apps)) StartCoroutine(PromoRotation::Run([this] { ShowNextIcon(); }));
}

void CrossPromoClientController::ShowNextIcon() {
  const AppDetails* app = rotation_.Turn(currentIndex);
  if (!app) return;
  Image* img = ButtonImage(_crossPromoBtn);
  if (img) img->SetEnabled(true);
  if (Image* badge = _Bagde.get()) badge->SetEnabled(true);
  // While HideFlag is set the turn still renews picture, link and package, so the icon is up to
  // date when it returns; only activation is held back.
  if (GameObject* p = _CrossPromoPannel.get(); p && !HideFlag) p->SetActive(true);
  ShowPromotedApp(*app, img, currentURL, currentPackage);
}

void CrossPromoClientController::ShowIcons(ScreeName screen) {
  if (!IsLive()) return;
  int i = static_cast<int>(screen);
  // The value is checked against both the fixed range and the list's real length. With two
  // layouts, screen 3 skips this block, so the icon keeps its previous place and size.
  if (i >= 0 && i <= 3 && i < static_cast<int>(_crossPromoModel.size())) {
    const CrossPromoModel& m = _crossPromoModel[i];
    if (GameObject* h = _hideButton.get()) h->SetActive(m.hideButtonShowstatus == StatusOfCrossButtonShow::YES);
    if (GameObject* p = _CrossPromoPannel.get()) {
      RectTransform& r = p->EnsureRect();
      r.anchoredPosition = {m.iconPosition.x, m.iconPosition.y};
      r.sizeDelta = m.iconSize;
    }
  }
  // This runs even when no layout was applied. It does not touch the active flag, so an icon
  // closed through HideBtnClick stays hidden.
  SetPanelScale(_CrossPromoPannel, 1);
}

void CrossPromoClientController::HideIcons() {
  if (IsLive()) SetPanelScale(_CrossPromoPannel, 0);
}

void CrossPromoClientController::OnClick() {
  if (!IsLive()) return;
  OpenPromotedApp("cp_icon_clk_" + currentPackage, currentURL);
}

void CrossPromoClientController::HideBtnClick() {
  if (!IsLive()) return;
  // Deactivating the panel alone would not last, since the next turn would activate it again.
  HideFlag = true;
  if (GameObject* p = _CrossPromoPannel.get()) p->SetActive(false);
}

void CrossPromoClientController::ShowIconsAfterHiddenInterval() {
  if (!IsLive()) return;
  HideFlag = false;
  // The panel returns at once instead of at the next turn. Its scale is unchanged, so after
  // HideIcons it stays at 0 until ShowIcons.
  if (GameObject* p = _CrossPromoPannel.get()) p->SetActive(true);
}

HB_REGISTER(CrossPromoClientController) {
  using C = CrossPromoClientController;
  t.Field("_crossPromoModel", &C::_crossPromoModel)
      .Field("currentIndex", &C::currentIndex)
      .Field("currentURL", &C::currentURL)
      .Field("currentPackage", &C::currentPackage)
      .Field("_crossPromoBtn", &C::_crossPromoBtn)
      .Field("_Bagde", &C::_Bagde)
      .Field("_CrossPromoPannel", &C::_CrossPromoPannel)
      .Field("_hideButton", &C::_hideButton)
      .Field("HideFlag", &C::HideFlag);
  t.Method("ShowIcons", &C::ShowIcons)
      .Method("HideIcons", &C::HideIcons)
      .Method("OnClick", &C::OnClick)
      .Method("HideBtnClick", &C::HideBtnClick)
      .Method("ShowIconsAfterHiddenInterval", &C::ShowIconsAfterHiddenInterval);
}

}  // namespace hb
