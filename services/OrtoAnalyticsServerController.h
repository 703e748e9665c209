// Fetches the game's analytics document from the configuration server
// (falling back to the packaged "AnalyticsData" on HTTP and network errors)
// and applies it. A plain object kept for the run.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/json/JsonNode.h"

namespace hb {

class HttpOperation;
class OrtoServices;
class OrtoAnalyticsManager;

class OrtoAnalyticsServerController {
 public:
  // `services`: the engine's services that keep it (null for the one used without an engine).
  explicit OrtoAnalyticsServerController(OrtoServices* services = nullptr) : services_(services) {}
  static OrtoAnalyticsServerController& Instance();

  std::string baseURL;
  std::string packagesURL;
  std::string OrtoAnalyticsURL = "OrtoAnalytics/";

  // A timed sequence: the analytics manager runs it from its first frame.
  Task DownloadAllJsonData(OrtoAnalyticsManager& manager);
  // Asks for the document without waiting (nothing when no domain is chosen
  // or the manager is not live); the next DownloadAllJsonData takes the answer.
  void BeginDownload(OrtoAnalyticsManager& manager);
  void populateOrtoAnalyticsParamsFromResponse(const JsonNode& responseDic, OrtoAnalyticsManager& manager);
  void populateOrtoAnalyticsParamsFromFile(const std::string& jsonString, OrtoAnalyticsManager& manager);
  void PopulateOrtoAnalyticsParamsEmpty(OrtoAnalyticsManager& manager);

 private:
  OrtoServices* services_;
  std::shared_ptr<HttpOperation> pending_;
};

}  // namespace hb
