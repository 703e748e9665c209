// The rotating cross-promotion banner of the result panels.
//
// CrossPromoBanner::Instance() never returns null: with no live banner it
// returns an inert stand-in on which every call does nothing. IsPresent()
// answers the presence test callers make first.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class CrossPromoBanner : public Component {
  HB_COMPONENT(CrossPromoBanner)
 public:
  static CrossPromoBanner* Instance();
  static bool IsPresent();
  bool IsLive() const;

  void ShowCrossPromoBanner();
  void HideCrossPromoBanner();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace hb
