// Fetches the game's ad document from the configuration server (falling back
// to the packaged "AdsData" on HTTP and network errors) and applies it to the
// ad manager. A plain object kept for the run: AdMediationServerController::Instance().
#pragma once

#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/json/JsonNode.h"

namespace hb {

class HttpOperation;
class OrtoServices;
class OrtoAdsManager;
struct OrtoBannerMediation;
struct OrtoNativeRectMediation;
struct PlaceHolder;

class AdMediationServerController {
 public:
  // `services`: the engine's services that keep it (null for the one used without an engine).
  explicit AdMediationServerController(OrtoServices* services = nullptr) : services_(services) {}
  static AdMediationServerController& Instance();

  std::string baseURL;
  std::string packagesURL;
  std::string AdsMediationURL = "AdsMediation/";

  // A timed sequence: the ad manager runs it from its first frame.
  Task DownloadAdsData(OrtoAdsManager& manager);
  // Asks for the document without waiting (nothing when no domain is chosen
  // or the manager is not live); the next DownloadAdsData takes the answer.
  void BeginDownload(OrtoAdsManager& manager);
  void populateOrtoAdsParamsFromResponse(const JsonNode& responseDic, OrtoAdsManager& manager);
  void populateOrtoAdsParamsFromFile(const std::string& jsonAdsDataString, OrtoAdsManager& manager);
  void populateOrtoAdsParamsEmpty(OrtoAdsManager& manager);

 private:
  OrtoServices* services_;
  std::shared_ptr<HttpOperation> pending_;
  // False when the section lacks its "placeholder" object.
  bool ReadPlacements(const JsonNode& section, std::vector<PlaceHolder>& out);
};

}  // namespace hb
