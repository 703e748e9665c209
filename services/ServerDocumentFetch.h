// Fetching one of the publisher's per-game documents, shared by the ads and the
// analytics configuration. A failed request is logged under the caller's class
// and the manager falls back to its packaged document; a good one is logged and
// handed to `apply`. A body that is not JSON is reported and applies nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "engine/http/HttpClient.h"
#include "services/OrtoLogsManager.h"

namespace hb {

template <class Manager, class Apply>
void FetchServerDocument(Manager& manager, const std::string& url, const std::string& packagesURL, const char* logClass,
                         const char* bodyLabel, Apply apply) {
  HttpRequest request;
  request.url = url;
  HttpResponse response = manager.GetAdsJson(request);
  switch (response.result) {
    case HttpResponse::Result::HttpError:
      OrtoLogsManager::DebugLogError(logClass, response.error);
      OrtoLogsManager::DebugLogError(logClass, "Package Name: " + packagesURL + " not Found On Server");
      return manager.ReadJsonAdsDataFromFile();
    case HttpResponse::Result::NetworkError:
      OrtoLogsManager::DebugLogError(logClass, response.error);
      return manager.ReadJsonAdsDataFromFile();
    case HttpResponse::Result::Success: break;
  }
  OrtoLogsManager::DebugLog(logClass, bodyLabel + Log::Excerpt(response.body));
  std::optional<JsonNode> doc = JsonNode::Parse(response.body);
  if (!doc) return OrtoLogsManager::DebugLogError(logClass, "Error in json response format");
  apply(*doc);
  manager.SaveAdsDataToFile(response.body);
}

}  // namespace hb
