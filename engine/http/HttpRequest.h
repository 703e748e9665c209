// One HTTP GET as the game asks for it.
#pragma once

#include <cstddef>
#include <string>

namespace hb {

struct HttpRequest {
  std::string url;
  // Whole transfer, connecting included. Not finite or not positive means the
  // default: a request never waits without bound.
  double timeoutSeconds = 10;
  // Larger bodies are refused, whatever the server announces.
  size_t maxBodyBytes = 1 << 20;
};

}  // namespace hb
