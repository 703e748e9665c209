// A banner of the mobile ads network at a fixed screen position. It appears
// once loaded, unless hidden.
#pragma once

#include <memory>
#include <string>

#include "engine/kit/ads/MobileAdFormat.h"
#include "engine/core/Signal.h"

namespace hb {

class MobileAdsSdk;

class MobileBannerView : public std::enable_shared_from_this<MobileBannerView> {
 public:
  MobileBannerView(MobileAdsSdk& sdk, std::string unitId, MobileAdSize size, MobileAdPosition position);

  void LoadAd();
  void Show();
  void Hide();
  void Destroy();

  Signal<const std::string&> OnAdLoaded;
  Signal<const std::string&> OnAdFailedToLoad;

  const std::string& unitId() const { return unitId_; }
  MobileAdSize size() const { return size_; }
  MobileAdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  // On screen: loaded, not hidden, not destroyed.
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }

 private:
  MobileAdsSdk& sdk_;
  std::string unitId_;
  MobileAdSize size_;
  MobileAdPosition position_;
  bool loading_ = false;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
};

}  // namespace hb
