// The analytics configuration document, as read from the packaged file or a server
// answer, applied to a live analytics manager.
#include "ServiceDocumentFuzz.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoAnalyticsServerController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzServiceDocument<hb::OrtoAnalyticsManager>(
      R"({"objects":[{"name":"OrtoServices","components":[{"type":"OrtoLogsManager"},)"
      R"({"type":"OrtoAnalyticsManager"}]}]})",
      data, size, [](const std::string& text, hb::OrtoAnalyticsManager& m) {
        hb::OrtoAnalyticsServerController::Instance().populateOrtoAnalyticsParamsFromFile(text, m);
      });
}
