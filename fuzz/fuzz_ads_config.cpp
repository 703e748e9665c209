// The ad configuration document, as read from the packaged file or a server
// answer, applied to a live ad manager whose networks then start from it.
#include "ServiceDocumentFuzz.h"
#include "services/AdMediationServerController.h"
#include "services/OrtoAdsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzServiceDocument<hb::OrtoAdsManager>(
      R"({"objects":[{"name":"OrtoServices","components":[{"type":"OrtoLogsManager"},)"
      R"({"type":"OrtoAdsManager","fields":{"_AllEnabled":true}}]}]})",
      data, size, [](const std::string& text, hb::OrtoAdsManager& m) {
        hb::AdMediationServerController::Instance().populateOrtoAdsParamsFromFile(text, m);
      });
}
