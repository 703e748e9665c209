// The publisher's own full-screen interstitial, offered to the ad manager as
// network ORTOADS. Each promoted game is offered twice per run, in turn; after
// that the interstitial stops reporting itself loaded.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Signal.h"
#include "services/AppDetails.h"

namespace hb {

class Button;
class Image;

class CrossPromoInterstitial : public Component {
  HB_COMPONENT(CrossPromoInterstitial)
 public:
  // The registered interstitial, or null.
  static CrossPromoInterstitial* Instance();

  void showInterstitial();
  void hideInterstitial();
  bool isLoaded() const { return _isLoaded; }
  void OnClick();

  Ref<GameObject> _interstitialPanel;
  Ref<Button> _installButton;
  Ref<Image> _adImage;
  int currentIndex = 0;
  std::vector<AppDetails> _crossPromoAppsData;
  bool _isLoaded = false;
  std::string currentURL;
  std::string currentPackage;
  int imprCount = 0;
  int maxCount = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnInterstitialLoaded(const std::vector<AppDetails>& apps);
  void ShowCurrent();
  ScopedConnection loadedSub_;
  bool showing_ = false;
};

}  // namespace hb
