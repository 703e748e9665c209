// The rotating cross-promotion icon, laid out per screen.
//
// CrossPromoClientController::Instance() never returns null: with no live
// controller it returns an inert stand-in on which every call does nothing, so
//     CrossPromoClientController::Instance()->ShowIcons(ScreeName::MainMenu);
// is always safe.
#pragma once

#include "engine/core/Reflection.h"
#include "services/ScreeName.h"

namespace hb {

class CrossPromoClientController : public Component {
  HB_COMPONENT(CrossPromoClientController)
 public:
  using ScreeName = hb::ScreeName;

  static CrossPromoClientController* Instance();
  static bool IsPresent();
  bool IsLive() const;

  void ShowIcons(ScreeName _screenName);
  void HideIcons();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hb
