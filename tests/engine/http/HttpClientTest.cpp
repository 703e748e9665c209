#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/http/HttpClient.h"
#include "support/LocalHttpServer.h"

namespace hb {
namespace {

using Result = HttpResponse::Result;

// Holds a handler until the test lets it go, so slow answers need no sleeps.
class Gate {
 public:
  // The flag stays set once opened, so a Wait that starts later returns at once. Notifying after
  // the lock is released spares the woken threads from blocking on the mutex again.
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    // The predicate handles both spurious wakeups and an Open that came before the wait. After ten
    // seconds the wait gives up and the handler answers anyway, so a test that forgets to open the
    // gate cannot hang for good.
    cv_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"AllEnabled":true})", "application/json");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such package", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      gate_.Wait();
      res.set_content("late", "text/plain");
    });
    // The number in the path sets the body length, so /size/10 answers ten 'x' with the length
    // announced up front.
    server_.Get("/size/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    // A chunked answer carries no Content-Length, so the client can notice an oversized body only
    // by counting what arrives. The provider is called again with a growing offset until it
    // reports done: 20000 bytes go out as four chunks of 4096 and one of 3616.
    server_.Get("/chunked/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1]);
      res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
          sink.done();
          return true;
        }
        const std::string chunk(std::min<size_t>(4096, total - offset), 'y');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // Each hop redirects to the next lower number and /hop/0 leads to /ok, so /hop/N costs N + 1
    // redirects.
    server_.Get("/hop/(\\d+)", [](const httplib::Request& req, httplib::Response& res) {
      const int left = std::stoi(req.matches[1]);
      res.set_redirect(left == 0 ? "/ok" : "/hop/" + std::to_string(left - 1));
    });
    server_.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    server_.Start();
  }

  void TearDown() override {
    // The gate opens before the server stops, so a handler still held by /slow can finish now and
    // does not keep its thread busy until the ten-second limit.
    gate_.Open();
    server_.Stop();
  }

  HttpRequest At(const std::string& path) { return HttpRequest{server_.Url(path)}; }

  // Members are destroyed in reverse order: first the client, then the gate, then the server. The
  // /slow handler uses the gate, so TearDown has to stop the server before destruction begins.
  test::LocalHttpServer server_;
  Gate gate_;
  HttpClient client_;
};

// An error status still counts as an answer: the status and body are kept and the status line
// becomes the error text. The path /nowhere has no route and shows the server's own 404, which has
// an empty body.
TEST_F(HttpClientTest, StatusDecidesTheResult) {
  const struct {
    const char* path;
    Result result;
    long status;
    const char* error;
    const char* body;
  } cases[] = {
      {"/ok", Result::Success, 200, "", R"({"AllEnabled":true})"},
      {"/missing", Result::HttpError, 404, "HTTP/1.1 404 Not Found", "no such package"},
      {"/broken", Result::HttpError, 500, "HTTP/1.1 500 Internal Server Error", ""},
      {"/nowhere", Result::HttpError, 404, "HTTP/1.1 404 Not Found", ""},
  };
  for (const auto& c : cases) {
    const HttpResponse r = client_.Get(At(c.path));
    EXPECT_EQ(r.result, c.result) << c.path << " " << r.error;
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
    EXPECT_EQ(r.ok(), c.result == Result::Success);
  }
}

TEST_F(HttpClientTest, RefusedConnectionIsANetworkError) {
  const HttpRequest request{"http://127.0.0.1:" + std::to_string(test::LocalHttpServer::ClosedPort()) + "/x"};
  const HttpResponse r = client_.Get(request);
  EXPECT_EQ(r.result, Result::NetworkError);
  // Without an answer there is no status to report, so it reads 0; callers can tell this from an
  // HttpError, which carries a real one.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.error, "Couldn't connect to server");
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, SlowServerTimesOut) {
  HttpRequest request = At("/slow");
  // The gate stays shut during the call, so only this limit can end it; the handler's own
  // ten-second limit is far off.
  request.timeoutSeconds = 0.3;
  const HttpResponse r = client_.Get(request);
  EXPECT_EQ(r.result, Result::NetworkError);
  EXPECT_EQ(r.error, "Timeout was reached");
  EXPECT_TRUE(r.body.empty());
}

// The cap is inclusive: with a cap of 1000, 1000 bytes pass and 1001 are refused. A cap of 0
// refuses even a single byte, so it does not mean unlimited. A refused body is a NetworkError
// although the server answered properly, and the part already received is dropped.
TEST_F(HttpClientTest, BodiesOverTheCapAreRefused) {
  const struct {
    std::string path;
    size_t cap;
    bool accepted;
  } cases[] = {
      {"/size/1000", 1000, true},       {"/size/1001", 1000, false},
      {"/chunked/1000", 1000, true},    {"/chunked/20000", 1000, false},
      {"/size/1048576", 1 << 20, true}, {"/chunked/1048577", 1 << 20, false},
      {"/size/1", 0, false},
  };
  for (const auto& c : cases) {
    HttpRequest request = At(c.path);
    request.maxBodyBytes = c.cap;
    const HttpResponse r = client_.Get(request);
    if (c.accepted) {
      EXPECT_EQ(r.result, Result::Success) << c.path << " " << r.error;
      // Each accepted row asks for exactly as many bytes as its cap, so the cap doubles as the
      // expected size. A row with a smaller accepted body would need a size column of its own.
      EXPECT_EQ(r.body.size(), c.cap) << c.path;
    } else {
      EXPECT_EQ(r.result, Result::NetworkError) << c.path;
      EXPECT_EQ(r.error, "response body larger than " + std::to_string(c.cap) + " bytes") << c.path;
      EXPECT_TRUE(r.body.empty()) << c.path;
    }
  }
  EXPECT_EQ(HttpRequest{}.maxBodyBytes, 1u << 20);
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToFive) {
  // Path 4, 3, 2, 1, 0 and then /ok makes five redirects, the last number allowed.
  const HttpResponse five = client_.Get(At("/hop/4"));
  EXPECT_EQ(five.result, Result::Success) << five.error;
  EXPECT_EQ(five.status, 200);
  EXPECT_EQ(five.body, R"({"AllEnabled":true})");

  // One redirect more fails the whole request as a NetworkError; the caller does not get the last
  // redirect answer as if it were a result.
  const HttpResponse six = client_.Get(At("/hop/5"));
  EXPECT_EQ(six.result, Result::NetworkError);
  EXPECT_FALSE(six.error.empty());
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSpoken) {
  // The third URL starts out as plain http and is redirected to a file URL, so the scheme rule has
  // to hold for redirect targets as well as for the URL passed in. The empty body shows that
  // nothing of the file comes through.
  for (const std::string& url : {std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x"),
                                server_.Url("/to-file")}) {
    const HttpResponse r = client_.Get(HttpRequest{url});
    EXPECT_EQ(r.result, Result::NetworkError) << url;
    EXPECT_TRUE(r.body.empty()) << url;
  }
}

TEST_F(HttpClientTest, AsyncOperationsCompleteWhilePolled) {
  // Results are looked up by position in this list, so the order in which the requests finish does
  // not matter.
  std::vector<std::shared_ptr<HttpOperation>> ops;
  for (const char* path : {"/ok", "/missing", "/size/10", "/ok", "/broken", "/size/3"}) {
    ops.push_back(client_.GetAsync(At(path)));
  }
  // The deadline turns an operation that never finishes into a failed assertion instead of an
  // endless loop.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  auto allDone = [&] {
    for (const auto& op : ops)
      if (!op->IsDone()) return false;
    return true;
  };
  while (!allDone() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(allDone());
  EXPECT_EQ(ops[0]->Response().body, R"({"AllEnabled":true})");
  EXPECT_EQ(ops[1]->Response().result, Result::HttpError);
  EXPECT_EQ(ops[1]->Response().status, 404);
  EXPECT_EQ(ops[2]->Response().body, std::string(10, 'x'));
  EXPECT_EQ(ops[4]->Response().status, 500);
  EXPECT_EQ(ops[5]->Response().body, "xxx");
  EXPECT_EQ(ops[5]->Request().url, server_.Url("/size/3"));
}

TEST_F(HttpClientTest, AsyncOperationIsPendingUntilTheAnswerArrives) {
  auto op = client_.GetAsync(At("/slow"));
  EXPECT_FALSE(op->Wait(0.05));
  EXPECT_FALSE(op->IsDone());
  // Response may be asked for before the end: it then gives a placeholder that reads as a
  // NetworkError, so a caller must check IsDone or Wait to tell pending from failed.
  EXPECT_EQ(op->Response().result, Result::NetworkError);
  EXPECT_EQ(op->Response().error, "request still running");
  gate_.Open();
  ASSERT_TRUE(op->Wait(10));
  EXPECT_EQ(op->Response().result, Result::Success);
  EXPECT_EQ(op->Response().body, "late");
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsItsRequests) {
  std::shared_ptr<HttpOperation> running, queued;
  {
    // With one worker, /slow occupies it and /ok has to queue behind it, which gives one request
    // in each state when the client is destroyed.
    HttpClient client(1);
    running = client.GetAsync(At("/slow"));
    queued = client.GetAsync(At("/ok"));
    EXPECT_FALSE(running->Wait(0.05));
  }
  // The operations outlive the client through their shared pointers. They must already be done
  // here, without a further Wait, because no client is left to complete them.
  ASSERT_TRUE(running->IsDone());
  ASSERT_TRUE(queued->IsDone());
  EXPECT_EQ(running->Response().error, "request cancelled");
  EXPECT_EQ(queued->Response().error, "request cancelled");
  EXPECT_EQ(queued->Response().result, Result::NetworkError);
}

TEST_F(HttpClientTest, CancelStopsARunningOrAQueuedRequest) {
  HttpClient client(1);
  HttpRequest slow = At("/slow");
  // This is well beyond the ten-second Wait below, so the request's own timeout cannot end the
  // transfer and pass for a cancellation.
  slow.timeoutSeconds = 60;
  auto running = client.GetAsync(slow);
  auto queued = client.GetAsync(At("/ok"));
  EXPECT_FALSE(running->Wait(0.05));
  // The queued request is cancelled first. The other way round, the freed worker could pick up /ok
  // and complete it before its own Cancel arrived.
  queued->Cancel();
  running->Cancel();
  ASSERT_TRUE(running->Wait(10)) << "the transfer is abandoned, not waited out";
  ASSERT_TRUE(queued->Wait(10));
  for (const auto& op : {running, queued}) {
    EXPECT_EQ(op->Response().result, Result::NetworkError);
    EXPECT_EQ(op->Response().error, "request cancelled");
  }
  // The worker is free again.
  auto next = client.GetAsync(At("/ok"));
  ASSERT_TRUE(next->Wait(10));
  EXPECT_EQ(next->Response().result, Result::Success);
}

// Accepts one connection, reads the request, writes `reply` and hangs up.
class RawReplyServer {
 public:
  // The port is left at 0, so the system picks a free one and getsockname reads it back. The
  // socket already listens before the thread starts, so a client may connect as soon as the
  // constructor returns.
  explicit RawReplyServer(std::string reply) : reply_(std::move(reply)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::listen(fd_, 1);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char buffer[4096];
      (void)::recv(client, buffer, sizeof(buffer), 0);
      // An empty reply sends nothing and the client just sees the connection close. MSG_NOSIGNAL
      // keeps a client that has already hung up from killing the test process with SIGPIPE.
      if (!reply_.empty()) (void)::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      ::close(client);
    });
  }
  // The shutdown wakes an accept that is still waiting when no client ever came. The descriptor is
  // closed only after the join, since the thread uses it until then.
  ~RawReplyServer() {
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/doc.json"; }

 private:
  std::string reply_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST(HttpClient, SilentOrGarbledServersAreNetworkErrors) {
  HttpClient client;
  // The replies are silence, text that is not HTTP, and a 200 that promises 50 bytes but delivers
  // 5. The last one has a valid status and must still fail, with the partial body dropped.
  for (const std::string reply : {"", "garbage\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort"}) {
    RawReplyServer server(reply);
    HttpRequest request{server.Url()};
    request.timeoutSeconds = 5;
    const HttpResponse r = client.Get(request);
    EXPECT_EQ(r.result, HttpResponse::Result::NetworkError) << reply;
    EXPECT_FALSE(r.error.empty()) << reply;
    EXPECT_TRUE(r.body.empty()) << reply;
  }
}

// Sets an environment variable for one scope and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A name under .invalid fails at once with the text an unknown name gives,
// and nothing leaves the process for it: with every request sent through a
// proxy that answers any name, such requests never reach the proxy while
// other names do.
TEST(HttpClient, InvalidNamesFailAtOnceWithoutAnyLookUp) {
  test::LocalHttpServer proxy;
  std::mutex mutex;
  std::vector<std::string> seen;
  proxy.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    seen.push_back(req.get_header_value("Host"));
    res.set_content("from the proxy", "text/plain");
  });
  proxy.Start();
  const std::string proxyUrl = proxy.Url("");
  ScopedEnv httpProxy("http_proxy", proxyUrl.c_str());
  ScopedEnv noProxy("no_proxy", nullptr);
  ScopedEnv noProxyUpper("NO_PROXY", nullptr);

  const struct {
    const char* url;
    bool refused;
  } cases[] = {
      {"http://tarvo.invalid/AdsData.json", true},
      {"http://TARVO.INVALID./x", true},
      {"http://invalid/", true},
      {"http://user@a.b.Invalid:8080/p?q=1#f", true},
      {"http://foo%2Einvalid/", true},  // the name curl would look up
      {"tarvo.invalid/x", true},        // no scheme: curl guesses http
      {"http://xinvalid/", false},
      {"http://invalid.example/", false},
  };
  HttpClient client;
  for (const auto& c : cases) {
    HttpRequest request{c.url};
    request.timeoutSeconds = 5;
    const HttpResponse sync = client.Get(request);
    auto async = client.GetAsync(request);
    ASSERT_TRUE(async->Wait(10)) << c.url;
    for (const HttpResponse* r : {&sync, &async->Response()}) {
      if (c.refused) {
        EXPECT_EQ(r->result, Result::NetworkError) << c.url;
        EXPECT_EQ(r->status, 0) << c.url;
        EXPECT_EQ(r->error, "Couldn't resolve host name") << c.url;
        EXPECT_TRUE(r->body.empty()) << c.url;
      } else {
        EXPECT_EQ(r->result, Result::Success) << c.url << " " << r->error;
        EXPECT_EQ(r->body, "from the proxy") << c.url;
      }
    }
  }
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen, (std::vector<std::string>{"xinvalid", "xinvalid", "invalid.example", "invalid.example"}));
}

// Gives the calling process a network of its own whose only name server, on
// 127.0.0.1, never answers: every name look-up hangs. False (with `why`)
// where the system allows no namespaces.
bool SilenceNameServers(const std::string& scratchDir, std::string& why) {
  int flags = CLONE_NEWNS | CLONE_NEWNET;
  if (::geteuid() != 0) flags |= CLONE_NEWUSER;
  if (::unshare(flags) != 0) return why = std::string("unshare: ") + std::strerror(errno), false;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return why = std::string("mount: ") + std::strerror(errno), false;
  const std::string conf = scratchDir + "/resolv.conf";
  { std::ofstream(conf) << "nameserver 127.0.0.1\noptions timeout:30 attempts:3\n"; }
  if (::mount(conf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
    return why = std::string("bind resolv.conf: ") + std::strerror(errno), false;
  const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
  ifreq lo{};
  std::strcpy(lo.ifr_name, "lo");
  ::ioctl(s, SIOCGIFFLAGS, &lo);
  lo.ifr_flags |= IFF_UP;
  if (::ioctl(s, SIOCSIFFLAGS, &lo) != 0) return why = std::string("lo: ") + std::strerror(errno), false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(53);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Bound and never read: queries arrive and get no answer.
  if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
    return why = std::string("bind :53: ") + std::strerror(errno), false;
  return true;
}

// A name server that never answers holds a look-up only as long as the
// request's own time-out, and a client going away does not wait for the
// look-up it abandoned. Run in a child with its own network; the parent
// gives it far longer than the time-outs before calling it hung.
TEST(HttpClient, AStalledNameLookUpEndsWithTheRequestsTimeOut) {
  std::string scratch = (std::filesystem::temp_directory_path() / "hb-dns-XXXXXX").string();
  ASSERT_NE(::mkdtemp(scratch.data()), nullptr);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    std::string report, why;
    if (!SilenceNameServers(scratch, why)) {
      report = "skip " + why;
    } else {
      HttpRequest request{"http://hangs.example/AdsData.json"};
      request.timeoutSeconds = 0.5;
      HttpResponse r;
      std::shared_ptr<HttpOperation> abandoned;
      {
        HttpClient client;
        r = client.Get(request);
        request.timeoutSeconds = 60;
        abandoned = client.GetAsync(request);
        abandoned->Wait(0.2);  // its look-up is under way
      }
      report = std::to_string(static_cast<int>(r.result)) + " " + std::to_string(r.status) + " " + r.error + "|" +
               (abandoned->IsDone() ? abandoned->Response().error : "still running");
    }
    (void)!::write(out[1], report.data(), report.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string report;
  bool finished = false;
  for (int waited = 0; waited < 30000; waited += 10) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      finished = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!finished) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof(buf))) > 0;) report.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  std::filesystem::remove_all(scratch);
  ASSERT_TRUE(finished) << "a name look-up outlived its request";
  if (report.starts_with("skip ")) GTEST_SKIP() << "no private network here: " << report.substr(5);
  const std::string networkError = std::to_string(static_cast<int>(Result::NetworkError));
  EXPECT_EQ(report, networkError + " 0 Timeout was reached|request cancelled");
}

TEST(HttpRequest, BadTimeoutsFallBackToTheDefault) {
  // Zero, negative or NaN must neither fail at once nor wait without bound:
  // the request stays pending on a held server and completes once released.
  test::LocalHttpServer server;
  // Each timeout gets its own gate, because a gate stays open once opened and a shared one would
  // let the later requests through at once.
  Gate gates[3];
  server.Get("/slow/(\\d+)", [&](const httplib::Request& req, httplib::Response& res) {
    gates[std::stoi(req.matches[1])].Wait();
    res.set_content("late", "text/plain");
  });
  server.Start();
  HttpClient client;
  const double timeouts[] = {0.0, -1.0, std::nan("")};
  for (int i = 0; i < 3; ++i) {
    HttpRequest request{server.Url("/slow/" + std::to_string(i))};
    request.timeoutSeconds = timeouts[i];
    auto op = client.GetAsync(request);
    EXPECT_FALSE(op->Wait(0.05)) << timeouts[i];
    gates[i].Open();
    ASSERT_TRUE(op->Wait(10));
    EXPECT_EQ(op->Response().body, "late") << timeouts[i];
  }
}

}  // namespace
}  // namespace hb
