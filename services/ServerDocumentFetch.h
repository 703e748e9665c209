// Fetching one of the publisher's per-game documents, shared by the ads and the
// analytics configuration. A failed request is logged under the caller's class
// and the manager falls back to its packaged document; a good one is logged and
// handed to `apply`. A body that is not JSON is reported and applies nothing.
//
// Both documents are asked for together when the first of the two managers
// starts (so start-up waits for one time-out at most, not two); each manager
// then waits for its own answer and applies it in its turn, as before.
//
// The wait is a timed sequence that the host runs (engine/host/HostWait.h):
// where the host can hold the frame it goes on in the same frame, where it
// cannot (the browser) the host shows its loading screen until the answer.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/host/HostWait.h"
#include "engine/json/JsonNode.h"
#include "engine/http/HttpClient.h"
#include "services/OrtoLogsManager.h"

namespace hb {

// The request for `url`, running in the background with the configured
// time-out; null in an engine without the services.
std::shared_ptr<HttpOperation> StartServerDocument(Engine& engine, const std::string& url);
// Waiting for `op` as the host waits: the loading screen shows it, and a quit
// asked for there cancels the request.
SlowWork ServerDocumentWork(const std::shared_ptr<HttpOperation>& op);
// Holds the frame until the answer (where the host cannot hold one: the
// answer so far, a NetworkError while the request still runs).
HttpResponse AwaitServerDocument(Engine& engine, HttpOperation& op);
// Both: the answer for `url`, or an empty response in an engine without the services.
HttpResponse GetServerDocument(Engine& engine, const std::string& url);

// `pending`: the request begun earlier for this document, if any. A timed
// sequence: await it.
template <class Manager, class Apply>
Task FetchServerDocument(Manager& manager, std::string url, std::shared_ptr<HttpOperation> pending,
                         std::string packagesURL, const char* logClass, const char* bodyLabel, Apply apply) {
  HttpResponse response;
  if (!pending) pending = StartServerDocument(manager.engine(), url);
  if (pending) {
    HostWait wait(manager.engine(), ServerDocumentWork(pending));
    co_await wait;
    response = pending->Response();
  }
  switch (response.result) {
    case HttpResponse::Result::HttpError:
      OrtoLogsManager::DebugLogError(logClass, response.error);
      OrtoLogsManager::DebugLogError(logClass, "Package Name: " + packagesURL + " not Found On Server");
      manager.ReadJsonAdsDataFromFile();
      co_return;
    case HttpResponse::Result::NetworkError:
      OrtoLogsManager::DebugLogError(logClass, response.error);
      manager.ReadJsonAdsDataFromFile();
      co_return;
    case HttpResponse::Result::Success: break;
  }
  OrtoLogsManager::DebugLog(logClass, bodyLabel + Log::Excerpt(response.body));
  std::optional<JsonNode> doc = JsonNode::Parse(response.body);
  if (!doc) {
    OrtoLogsManager::DebugLogError(logClass, "Error in json response format");
    co_return;
  }
  apply(*doc);
  manager.SaveAdsDataToFile(response.body);
}

}  // namespace hb
