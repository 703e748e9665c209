// Learns from the configuration server which group of the publisher's games
// to promote, then downloads their icons, interstitial pictures and banner
// pictures, and hands each list to the cross-promotion components. Every
// request runs in the background; nothing here blocks the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/image/ImageDecoder.h"
#include "services/AppDetails.h"

namespace hb {

class HttpOperation;

class CrossPromotionServerController : public Component {
  HB_COMPONENT(CrossPromotionServerController)
 public:
  // More games than this in one group are not loaded (each costs three downloads).
  static constexpr size_t kMaxPromotedGames = 32;
  // Pictures are decoded to this square size.
  static constexpr int kPictureSize = 100;
  // A promoted game's picture is shown at 100 x 100: room for a full-screen
  // picture of a high-resolution phone (1440 x 2560), refused beyond.
  static constexpr size_t kMaxPicturePixels = 2048 * 2048;
  static constexpr int kMaxPictureScans = kMaxJpegScans;
  // How every downloaded picture is decoded: these limits, scaled to kPictureSize.
  static ImageRequest PictureRequest() {
    ImageRequest request;
    request.decode.maxPixels = kMaxPicturePixels;
    request.decode.maxScans = kMaxPictureScans;
    request.width = kPictureSize;
    request.height = kPictureSize;
    return request;
  }

  std::vector<AppDetails> CrossPromotionApps;
  std::string googleStoreBaseURL = "market://details?id=";
  std::string appStoreBaseURL = "https://apps.invalid/app/";
  std::string storeBaseURL;
  std::string platform;
  std::string baseURL;
  std::string packagesURL = "MoreApps.json";
  std::string controllerName = "GroupsController.php?unique_identifier=";
  std::string controllerName2 = "EnableController.php?unique_identifier=";
  std::string iconsURL = "Icons/", iconsExtention = ".png";
  std::string InterStitialURL = "Interstitials/", InterStitialExtention = ".jpg";
  std::string BannerURL = "Banner/", BannerExtention = ".jpg";
  std::string group;
  std::string IsEnabled;

  void Awake() override;
  void OnEnable() override;

 private:
  enum class Kind { Icons, Interstitials, Banners };
  Task GroupSequence();
  Task ListSequence();
  Task Loader(Kind kind, std::vector<std::string> packages);
  std::shared_ptr<HttpOperation> Get(const std::string& url);
  std::shared_ptr<ImageJob> DecodePicture(const std::string& bytes);
};

}  // namespace hb
