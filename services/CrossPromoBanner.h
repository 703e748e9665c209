// The rotating cross-promotion banner of the result panels.
//
// CrossPromoBanner::Instance() never returns null: with no live banner it
// returns an inert stand-in on which every call does nothing. IsPresent()
// answers the presence test callers make first.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Signal.h"
#include "services/AppDetails.h"
#include "services/PromoRotation.h"

namespace hb {

class Button;

class CrossPromoBanner : public Component {
  HB_COMPONENT(CrossPromoBanner)
 public:
  static CrossPromoBanner* Instance();
  static bool IsPresent();
  bool IsLive() const;

  void ShowCrossPromoBanner();
  void HideCrossPromoBanner();
  void OnClick();

  int currentIndex = 0;
  std::string currentURL;
  std::string currentPackage;
  Ref<Button> _crossPromoBtn;
  Ref<GameObject> _CrossPromoPannel;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnBannersLoaded(const std::vector<AppDetails>& apps);
  void ShowNextBanner();
  PromoRotation rotation_;
  ScopedConnection loadedSub_;
};

}  // namespace hb
