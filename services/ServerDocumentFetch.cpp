/*
 * Starts a document request in the background and then blocks on it, so several can be started
 * first and awaited in turn.
 */
#include "services/ServerDocumentFetch.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/host/WaitScreen.h"
#include "services/OrtoServices.h"

namespace hb {

std::shared_ptr<HttpOperation> StartServerDocument(const std::string& url) {
  OrtoServices* s = OrtoServices::Current();
  if (!s) return nullptr;
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = s->settings.configTimeoutSeconds;
  return s->http().GetAsync(std::move(request));
}

HttpResponse AwaitServerDocument(HttpOperation& op) {
  Engine* engine = Engine::Current();
  WaitScreen* screen = engine ? engine->Get<WaitScreen>() : nullptr;
  const double limit = op.Request().timeoutSeconds > 0 ? op.Request().timeoutSeconds : 10;
  const auto start = std::chrono::steady_clock::now();
  // The request ends by its own time-out at the latest.
  while (!op.Wait(screen ? 1.0 / 30 : limit)) {
    // Without a screen each wait already lasts the whole limit, so there is nothing to draw
    // between waits.
    if (!screen) continue;
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // With a limit of 10, 2.5 seconds waited shows 0.25. Cancelling does not leave the loop: it
    // runs until Wait reports the end, and only then is the response read.
    if (!screen->Show(std::min(1.0, waited / limit))) op.Cancel();
  }
  return op.Response();
}

HttpResponse GetServerDocument(const std::string& url) {
  std::shared_ptr<HttpOperation> op = StartServerDocument(url);
  return op ? AwaitServerDocument(*op) : HttpResponse{};
}

}  // namespace hb
