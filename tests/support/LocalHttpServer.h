// An HTTP server on 127.0.0.1 with an ephemeral port, running on its own
// thread for the length of a test. Register routes, Start(), then point the
// code under test at Url("/path").
//
//   hb::test::LocalHttpServer server;
//   server.Get("/doc.json", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content("{}", "application/json");
//   });
//   server.Start();
//   client.Get({server.Url("/doc.json")});
#pragma once

// The packaged library is built with TLS support, and that changes the layout
// of its request type: the header must be read the same way.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace hb::test {

class LocalHttpServer {
 public:
  using Handler = httplib::Server::Handler;

  LocalHttpServer() = default;
  ~LocalHttpServer() { Stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // Routes are registered before Start(). `pattern` is a path or a regex.
  void Get(const std::string& pattern, Handler handler) { server_.Get(pattern, std::move(handler)); }

  // Binds and listens at once, so requests made right after Start() queue up
  // until the accept loop runs.
  void Start() {
    if (thread_.joinable()) return;
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LocalHttpServer: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() is ignored until the accept loop has started, so wait for it.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void Stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string Url(std::string_view path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  httplib::Server& server() { return server_; }

  // A port on 127.0.0.1 that was just bound and released: connecting to it
  // is refused (unless something else grabs it in between, which is rare).
  static int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("LocalHttpServer: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
                    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    ::close(fd);
    if (!ok) throw std::runtime_error("LocalHttpServer: cannot pick a port");
    return ntohs(addr.sin_port);
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace hb::test
