// HttpClient in the browser: each GET is one call of the page's fetch(), so
// nothing needs a thread. Redirects, TLS and certificate checks are the
// browser's; only http and https addresses are sent. Nothing can block on the
// page (the answer comes in a later turn of its event loop), so a blocking
// Get is refused: ask with GetAsync and poll, as the timed sequences do.
#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/http/HostName.h"
#include "engine/http/HttpClient.h"

namespace hb {
namespace {

constexpr double kDefaultTimeoutSeconds = 10;

int TimeoutMs(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultTimeoutSeconds;
  return static_cast<int>(std::max(1L, std::lround(std::min(seconds, 86400.0) * 1000.0)));
}

bool HttpAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

// Starts fetch(url) and later calls hb_fetch_done(sink, id, ...) exactly once,
// unless hb_fetch_abort(id) came first. kind: 0 answer, 1 network failure,
// 2 time-out, 3 body too large, 4 cancelled (hb_fetch_cancel).
// clang-format off
EM_JS(void, hb_fetch_start, (void* sink, int id, const char* url, int timeoutMs, double maxBytes), {
  var live = Module.hbFetches || (Module.hbFetches = {});
  var control = new AbortController();
  var entry = {control: control, timedOut: false};
  live[id] = entry;
  var timer = setTimeout(function() { entry.timedOut = true; control.abort(); }, timeoutMs);
  var deliver = function(kind, status, text, bytes) {
    clearTimeout(timer);
    if (live[id] !== entry) return;  // aborted by its client
    delete live[id];
    var n = bytes ? bytes.length : 0;
    var data = _malloc(Math.max(n, 1));
    if (n) HEAPU8.set(bytes, data);
    var textLen = lengthBytesUTF8(text) + 1;
    var textPtr = _malloc(textLen);
    stringToUTF8(text, textPtr, textLen);
    _hb_fetch_done(sink, id, kind, status, textPtr, data, n);
    _free(textPtr);
    _free(data);
  };
  fetch(UTF8ToString(url), {signal: control.signal, redirect: 'follow', credentials: 'omit', cache: 'no-store'})
    .then(function(response) {
      var announced = Number(response.headers.get('Content-Length'));
      if (announced > maxBytes) { control.abort(); deliver(3, response.status, String(), null); return; }
      return response.arrayBuffer().then(function(body) {
        if (body.byteLength > maxBytes) { deliver(3, response.status, String(), null); return; }
        deliver(0, response.status, response.statusText, new Uint8Array(body));
      });
    })
    .catch(function(e) {
      if (entry.cancelled) deliver(4, 0, 'request cancelled', null);
      else if (entry.timedOut) deliver(2, 0, 'Timeout was reached', null);
      else deliver(1, 0, String(e && e.message ? e.message : e), null);
    });
});

// The host the page's fetch() would look up, as the browser parses the
// address (lower case, escapes decoded); empty when it names none. The caller
// frees the text.
EM_JS(char*, hb_url_host, (const char* url), {
  var host = String();
  try { host = new URL(UTF8ToString(url)).hostname; } catch (e) {}
  var n = lengthBytesUTF8(host) + 1;
  var p = _malloc(n);
  stringToUTF8(host, p, n);
  return p;
});

EM_JS(void, hb_fetch_abort, (int id), {
  var live = Module.hbFetches || {};
  var entry = live[id];
  if (!entry) return;
  delete live[id];
  entry.control.abort();
});

// Ends a fetch early; its client still hears of it, on a later turn.
EM_JS(void, hb_fetch_cancel, (int id), {
  var entry = (Module.hbFetches || {})[id];
  if (!entry) return;
  entry.cancelled = true;
  entry.control.abort();
});
// clang-format on

bool UnresolvableAddress(const std::string& url) {
  char* host = hb_url_host(url.c_str());
  const bool never = host && NeverResolves(host);
  std::free(host);
  return never;
}

// What the page's answers are delivered to.
struct FetchSink {
  virtual void Done(int id, int kind, int status, const char* text, const char* data, size_t size) = 0;

 protected:
  ~FetchSink() = default;
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void hb_fetch_done(void* sink, int id, int kind, int status, const char* text,
                                                   const char* data, size_t size) {
  static_cast<FetchSink*>(sink)->Done(id, kind, status, text, data, size);
}

struct HttpClient::Workers final : FetchSink {
  int nextId = 1;
  std::map<int, std::shared_ptr<HttpOperation>> running;

  void Start(const std::shared_ptr<HttpOperation>& op) {
    const HttpRequest& r = op->Request();
    if (!HttpAddress(r.url)) {
      op->Finish(HttpResponse{HttpResponse::Result::NetworkError, 0, {}, "Unsupported protocol"});
      return;
    }
    // What the browser reports for a name that does not resolve, at once.
    if (UnresolvableAddress(r.url)) {
      op->Finish(HttpResponse{HttpResponse::Result::NetworkError, 0, {}, "Failed to fetch"});
      return;
    }
    const int id = nextId++;
    running.emplace(id, op);
    hb_fetch_start(static_cast<FetchSink*>(this), id, r.url.c_str(), TimeoutMs(r.timeoutSeconds),
                   static_cast<double>(r.maxBodyBytes));
    op->SetInterrupt([id] { hb_fetch_cancel(id); });
  }

  void Done(int id, int kind, int status, const char* text, const char* data, size_t size) override {
    auto it = running.find(id);
    if (it == running.end()) return;
    std::shared_ptr<HttpOperation> op = std::move(it->second);
    running.erase(it);
    op->SetInterrupt({});
    HttpResponse response;
    response.status = status;
    switch (kind) {
      case 0:
        response.body.assign(data, size);
        if (status >= 400) {
          response.result = HttpResponse::Result::HttpError;
          response.error = "HTTP " + std::to_string(status) + (*text ? std::string(" ") + text : std::string());
        } else {
          response.result = HttpResponse::Result::Success;
        }
        break;
      case 3:
        response.result = HttpResponse::Result::NetworkError;
        response.status = 0;
        response.error = "response body larger than " + std::to_string(op->Request().maxBodyBytes) + " bytes";
        break;
      default:
        response.result = HttpResponse::Result::NetworkError;
        response.status = 0;
        response.error = *text ? text : "network error";
        break;
    }
    op->Finish(std::move(response));
  }
};

HttpClient::HttpClient(size_t) : workers_(std::make_unique<Workers>()) {}

HttpClient::~HttpClient() {
  auto running = std::move(workers_->running);
  for (auto& [id, op] : running) {
    hb_fetch_abort(id);
    op->Finish(HttpResponse{HttpResponse::Result::NetworkError, 0, {}, "request cancelled"});
  }
}

HttpResponse HttpClient::Get(const HttpRequest& request) const {
  (void)request;
  return HttpResponse{HttpResponse::Result::NetworkError, 0, {}, "a blocking request cannot wait in the browser"};
}

std::shared_ptr<HttpOperation> HttpClient::GetAsync(HttpRequest request) {
  auto op = std::make_shared<HttpOperation>(std::move(request));
  workers_->Start(op);
  return op;
}

}  // namespace hb
