#include "services/ServerDocumentFetch.h"

#include "engine/core/Engine.h"
#include "services/OrtoServices.h"

namespace hb {

std::shared_ptr<HttpOperation> StartServerDocument(Engine& engine, const std::string& url) {
  OrtoServices* s = OrtoServices::Of(engine);
  if (!s) return nullptr;
  HttpRequest request;
  request.url = url;
  request.timeoutSeconds = s->settings.configTimeoutSeconds;
  return s->http().GetAsync(std::move(request));
}

SlowWork ServerDocumentWork(const std::shared_ptr<HttpOperation>& op) {
  SlowWork work;
  work.wait = [op](double seconds) { return op->Wait(seconds); };
  work.cancel = [op] { op->Cancel(); };
  work.limit = op->Request().timeoutSeconds > 0 ? op->Request().timeoutSeconds : 10;
  return work;
}

HttpResponse AwaitServerDocument(Engine& engine, HttpOperation& op) {
  // Not owned: the caller keeps the request alive for the wait.
  HoldFrameFor(engine, ServerDocumentWork(std::shared_ptr<HttpOperation>(std::shared_ptr<void>(), &op)));
  return op.Response();
}

HttpResponse GetServerDocument(Engine& engine, const std::string& url) {
  std::shared_ptr<HttpOperation> op = StartServerDocument(engine, url);
  return op ? AwaitServerDocument(engine, *op) : HttpResponse{};
}

}  // namespace hb
