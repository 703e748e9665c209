// Fetching one of the publisher's per-game documents, shared by the ads and the
// analytics configuration. A failed request is logged under the caller's class
// and the manager falls back to its packaged document; a good one is logged and
// handed to `apply`. A body that is not JSON is reported and applies nothing.
//
// Both documents are asked for together when the first of the two managers
// starts (so start-up waits for one time-out at most, not two); each manager
// then waits for its own answer and applies it in its turn, as before.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/json/JsonNode.h"
#include "engine/http/HttpClient.h"
#include "services/OrtoLogsManager.h"

namespace hb {

// The request for `url`, running in the background with the configured
// time-out; null when no engine runs.
std::shared_ptr<HttpOperation> StartServerDocument(const std::string& url);
// Blocks until the answer; meanwhile a window shows the wait, and a quit
// asked for there cancels the request.
HttpResponse AwaitServerDocument(HttpOperation& op);
// Both: the answer for `url`, or an empty response when no engine runs.
HttpResponse GetServerDocument(const std::string& url);

// `pending`: the request begun earlier for this document, if any.
template <class Manager, class Apply>
void FetchServerDocument(Manager& manager, const std::string& url, std::shared_ptr<HttpOperation> pending,
                         const std::string& packagesURL, const char* logClass, const char* bodyLabel, Apply apply) {
  HttpResponse response;
  if (!pending) pending = StartServerDocument(url);
  if (pending) response = AwaitServerDocument(*pending);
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
