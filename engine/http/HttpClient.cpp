#include "engine/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/http/HostName.h"

namespace hb {
namespace {

constexpr long kMaxRedirects = 5;
constexpr double kDefaultTimeoutSeconds = 10;

// call_once lets clients and transfers on several threads get here together.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::string body;
  size_t maxBody = 0;
  bool oversized = false;
  std::string statusLine;  // of the last response in a redirect chain
  const std::atomic<bool>* cancel = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // The body never exceeds maxBody, so the subtraction cannot wrap, as adding n to the size might.
  // With a limit of 10 and 8 bytes held, a chunk of 2 fits and one of 3 aborts.
  if (n > t->maxBody - t->body.size()) {
    t->oversized = true;
    return 0;  // aborts the transfer with CURLE_WRITE_ERROR
  }
  t->body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  // Each response in a redirect chain begins with such a line and overwrites the previous one. The
  // line end is trimmed because the text may become the error message.
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
    t->statusLine.assign(line);
  }
  return n;
}

// A non-zero result makes curl stop with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return (t->cancel && t->cancel->load(std::memory_order_relaxed)) ? 1 : 0;
}

// Zero, negative, infinite and NaN values become 10 s, and long ones are cut to a day. The floor
// of 1 ms matters because curl reads 0 as no timeout: 0.0001 s would otherwise round to 0.
long TimeoutMs(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) seconds = kDefaultTimeoutSeconds;
  return std::max(1L, std::lround(std::min(seconds, 86400.0) * 1000.0));
}

// The host curl would look up for an http(s) URL, read by curl's own parser
// (escapes decoded); empty for anything else, which curl judges itself.
std::string LookedUpHost(const std::string& url) {
  std::string host;
  CURLU* u = curl_url();
  if (!u) return host;
  char* scheme = nullptr;
  char* name = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
      curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      (std::string_view(scheme) == "http" || std::string_view(scheme) == "https") &&
      curl_url_get(u, CURLUPART_HOST, &name, 0) == CURLUE_OK) {
    host = name;
  }
  curl_free(scheme);
  curl_free(name);
  curl_url_cleanup(u);
  return host;
}

std::string OversizedText(size_t maxBody) {
  return "response body larger than " + std::to_string(maxBody) + " bytes";
}

// A transfer on its own multi handle, so that a cancel can wake its wait
// at once instead of at curl's next progress report (none comes while a
// name lookup hangs). `track` hears of the handle while it runs.
HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancel, HttpOperation* op,
                     const std::function<void(CURLM*, bool)>& track) {
  InitCurlOnce();
  HttpResponse response;
  // Refused as an unknown name is, without asking a name server that might
  // take its retries' seconds to say so.
  if (NeverResolves(LookedUpHost(request.url))) {
    response.error = curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST);
    return response;
  }
  CURL* curl = curl_easy_init();
  CURLM* multi = curl ? curl_multi_init() : nullptr;
  if (!curl || !multi) {
    if (curl) curl_easy_cleanup(curl);
    response.error = "could not start an HTTP transfer";
    return response;
  }

  Transfer t;
  t.maxBody = request.maxBodyBytes;
  t.cancel = cancel;

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts must not use signals in threads
  // The whole transfer, name look-up included: libcurl resolves on a thread of
  // its own, so the time-out ends a look-up that a name server stalls.
  const long timeoutMs = TimeoutMs(request.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Hoofbeat/" HB_VERSION);
#if LIBCURL_VERSION_NUM >= 0x075700
  // An abandoned name lookup is left to finish on its own, not waited for.
  curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
#endif
  // Refuses early when the server announces the size; OnBody catches the rest.
  if (request.maxBodyBytes > 0 && request.maxBodyBytes < static_cast<size_t>(std::numeric_limits<curl_off_t>::max())) {
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  if (cancel) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }

  curl_multi_add_handle(multi, curl);
  if (track) track(multi, true);
  if (op) op->SetInterrupt([multi] { curl_multi_wakeup(multi); });
  auto cancelled = [&] { return (cancel && cancel->load()) || (op && op->CancelRequested()); };

  CURLcode code = CURLE_OK;
  bool aborted = false;
  for (;;) {
    if (cancelled()) {
      aborted = true;
      break;
    }
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      code = CURLE_FAILED_INIT;
      break;
    }
    if (!running) {
      int queued = 0;
      while (CURLMsg* m = curl_multi_info_read(multi, &queued))
        if (m->msg == CURLMSG_DONE) code = m->data.result;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  if (op) op->SetInterrupt({});
  if (track) track(multi, false);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  curl_multi_remove_handle(multi, curl);
  curl_easy_cleanup(curl);
  curl_multi_cleanup(multi);

  if (aborted) {
    response = HttpResponse{HttpResponse::Result::NetworkError, 0, {}, "request cancelled"};
    return response;
  }
  if (code == CURLE_OK) {
    if (response.status >= 400) {
      response.result = HttpResponse::Result::HttpError;
      response.error = t.statusLine.empty() ? "HTTP " + std::to_string(response.status) : t.statusLine;
    } else {
      response.result = HttpResponse::Result::Success;
    }
    response.body = std::move(t.body);
    return response;
  }

  response.result = HttpResponse::Result::NetworkError;
  if (t.oversized || code == CURLE_FILESIZE_EXCEEDED) {
    response.error = OversizedText(request.maxBodyBytes);
  } else if (code == CURLE_ABORTED_BY_CALLBACK && cancelled()) {
    response.error = "request cancelled";
  } else {
    response.error = curl_easy_strerror(code);
  }
  return response;
}

}  // namespace

// The mutex guards the queue, thread list, stop flag and active transfers. `cancel` is atomic
// because running transfers read it without the lock.
struct HttpClient::Workers {
  size_t count = 0;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<HttpOperation>> queue;
  std::vector<std::thread> threads;
  bool stopping = false;
  std::atomic<bool> cancel{false};
  std::vector<CURLM*> active;  // transfers in progress, guarded by mutex

  void Track(CURLM* multi, bool running) {
    std::lock_guard lock(mutex);
    if (running) active.push_back(multi);
    else std::erase(active, multi);
  }

  void Run() {
    for (;;) {
      std::shared_ptr<HttpOperation> op;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // Stopping wins over queued work; the destructor finishes whatever was left in the queue.
        if (stopping) return;
        op = std::move(queue.front());
        queue.pop_front();
      }
      if (op->CancelRequested()) {
        op->Finish(HttpResponse{HttpResponse::Result::NetworkError, 0, {}, "request cancelled"});
        continue;
      }
      op->Finish(Perform(op->Request(), &cancel, op.get(), [this](CURLM* m, bool on) { Track(m, on); }));
    }
  }
};

HttpClient::HttpClient(size_t workers) : workers_(std::make_unique<Workers>()) {
  workers_->count = workers == 0 ? 1 : workers;
  InitCurlOnce();
}

// A worker that has taken an operation but not yet tracked its transfer gets no wakeup, yet sees
// `cancel` at its first check. Queued operations are finished too, so nobody is left waiting on
// one.
HttpClient::~HttpClient() {
  std::deque<std::shared_ptr<HttpOperation>> abandoned;
  {
    std::lock_guard lock(workers_->mutex);
    workers_->stopping = true;
    workers_->cancel = true;
    abandoned.swap(workers_->queue);
    for (CURLM* multi : workers_->active) curl_multi_wakeup(multi);
  }
  workers_->wake.notify_all();
  // Joined before workers_ is released, since the threads use it through a raw pointer.
  for (auto& thread : workers_->threads) thread.join();
  for (auto& op : abandoned) {
    op->Finish(HttpResponse{HttpResponse::Result::NetworkError, 0, {}, "request cancelled"});
  }
}

// Blocks the caller and cannot be cancelled; the request's timeout bounds the wait.
HttpResponse HttpClient::Get(const HttpRequest& request) const {
  return Perform(request, nullptr, nullptr, {});
}

std::shared_ptr<HttpOperation> HttpClient::GetAsync(HttpRequest request) {
  auto op = std::make_shared<HttpOperation>(std::move(request));
  {
    std::lock_guard lock(workers_->mutex);
    workers_->queue.push_back(op);
    // Threads start on demand, one per request until the count is reached: with two workers, the
    // third request only queues.
    if (workers_->threads.size() < workers_->count) {
      Workers* w = workers_.get();
      workers_->threads.emplace_back([w] { w->Run(); });
    }
  }
  workers_->wake.notify_one();
  return op;
}

}  // namespace hb
