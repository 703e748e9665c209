// HTTP GET over libcurl. Certificates are always checked, at most 5 redirects
// are followed, and only http and https are spoken, redirects included.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/http/HttpOperation.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"

namespace hb {

class HttpClient {
 public:
  // `workers` background threads serve GetAsync; they start on first use.
  explicit HttpClient(size_t workers = 4);
  // Aborts the transfers still running at once (a hanging name lookup
  // included), ends them and the queued ones as NetworkError "request
  // cancelled" and joins the workers.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Blocks the calling thread until the answer arrives or the timeout passes.
  HttpResponse Get(const HttpRequest& request) const;
  // Queues the request for a worker; poll the operation's IsDone().
  std::shared_ptr<HttpOperation> GetAsync(HttpRequest request);

 private:
  struct Workers;
  std::unique_ptr<Workers> workers_;
};

}  // namespace hb
