// The rotating cross-promotion icon, laid out per screen. Showing and hiding
// work through the panel's scale, so neither disturbs the rotation.
//
// CrossPromoClientController::Instance() never returns null: with no live
// controller it returns an inert stand-in on which every call does nothing, so
//     CrossPromoClientController::Instance()->ShowIcons(ScreeName::MainMenu);
// is always safe.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Signal.h"
#include "services/AppDetails.h"
#include "services/CrossPromoModel.h"
#include "services/PromoRotation.h"
#include "services/ScreeName.h"

namespace hb {

class Button;
class Image;

class CrossPromoClientController : public Component {
  HB_COMPONENT(CrossPromoClientController)
 public:
  using ScreeName = hb::ScreeName;

  static CrossPromoClientController* Instance();
  static bool IsPresent();
  bool IsLive() const;

  void ShowIcons(ScreeName _screenName);
  void HideIcons();
  void OnClick();
  void HideBtnClick();
  void ShowIconsAfterHiddenInterval();

  std::vector<CrossPromoModel> _crossPromoModel;  // one per ScreeName, in value order
  int currentIndex = 0;
  std::string currentURL;
  std::string currentPackage;
  Ref<Button> _crossPromoBtn;
  Ref<Image> _Bagde;
  Ref<GameObject> _CrossPromoPannel;
  Ref<GameObject> _hideButton;
  bool HideFlag = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnIconsLoaded(const std::vector<AppDetails>& apps);
  void ShowNextIcon();
  PromoRotation rotation_;
  ScopedConnection loadedSub_;
};

}  // namespace hb
