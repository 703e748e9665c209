#include "services/CrossPromoBanner.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoLogsManager.h"
#include "services/OrtoServices.h"
#include "services/SingleInstance.h"

namespace hb {

CrossPromoBanner* CrossPromoBanner::Instance() {
  OrtoServices* s = OrtoServices::Current();
  if (!s) {
    static CrossPromoBanner inert;  // never in a scene: every operation returns at once
    return &inert;
  }
  if (CrossPromoBanner* c = s->crossPromoBanner.get()) return c;
  return &s->inertCrossPromoBanner();
}

bool CrossPromoBanner::IsPresent() { return Instance()->IsLive(); }
bool CrossPromoBanner::IsLive() const { return IsSceneComponent(*this); }

void CrossPromoBanner::Awake() {
  OrtoServices* s = OrtoServices::Current();
  if (!s) return;
  if (s->crossPromoBanner && s->crossPromoBanner.get() != this) {
    engine().world().Destroy(gameObject());
    return;
  }
  s->crossPromoBanner = Ref<CrossPromoBanner>(this);
  engine().world().DontDestroyOnLoad(gameObject());
}

static Image* ButtonImage(const Ref<Button>& b) { return b ? b->gameObject()->GetComponent<Image>() : nullptr; }

void CrossPromoBanner::Start() {
  if (Button* b = _crossPromoBtn.get())
    b->AddListener([self = Ref<CrossPromoBanner>(this)] {
      if (self) self->OnClick();
    });
  SetPanelScale(0);
  if (GameObject* p = _CrossPromoPannel.get()) p->SetActive(false);
  if (Image* img = ButtonImage(_crossPromoBtn)) img->SetEnabled(false);
  if (OrtoServices* s = OrtoServices::Current(); s && !loadedSub_)
    loadedSub_ = s->onCrossPromoBannerLoaded.Subscribe([self = Ref<CrossPromoBanner>(this)](const auto& apps) {
      if (self) self->OnBannersLoaded(apps);
    });
}

void CrossPromoBanner::OnDestroy() {
  if (OrtoServices* s = OrtoServices::Current(); s && loadedSub_) s->onCrossPromoBannerLoaded.Unsubscribe(loadedSub_);
  loadedSub_ = 0;
}

void CrossPromoBanner::OnBannersLoaded(const std::vector<AppDetails>& apps) {
  OrtoLogsManager::DebugLog(*this, "onCrossPromoBannerLoaded");
  if (apps.empty()) return;
  apps_ = apps;
  if (!rotating_) {
    rotating_ = true;
    StartCoroutine(Rotate());
  }
}

Task CrossPromoBanner::Rotate() {
  while (true) {
    if (!apps_.empty()) {
      if (currentIndex < 0 || currentIndex >= static_cast<int>(apps_.size())) currentIndex = 0;
      if (GameObject* p = _CrossPromoPannel.get()) p->SetActive(true);
      Image* img = ButtonImage(_crossPromoBtn);
      if (img) img->SetEnabled(true);
      const AppDetails& app = apps_[currentIndex];
      if (img) img->sprite = app.icon;
      currentURL = app.url;
      currentPackage = app.packageName;
      currentIndex = (currentIndex + 1) % static_cast<int>(apps_.size());
    }
    co_await RealSeconds{kRotationSeconds};
  }
}

void CrossPromoBanner::SetPanelScale(float s) {
  if (GameObject* p = _CrossPromoPannel.get()) p->transform()->SetLocalScale({s, s, s});
}

void CrossPromoBanner::ShowCrossPromoBanner() {
  if (IsLive()) SetPanelScale(1);
}
void CrossPromoBanner::HideCrossPromoBanner() {
  if (IsLive()) SetPanelScale(0);
}

void CrossPromoBanner::OnClick() {
  if (!IsLive()) return;
  OrtoAnalyticsManager::Instance()->LogEvent("cp_banner_clk_" + currentPackage);
  if (!currentURL.empty()) Application::OpenURL(currentURL);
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
