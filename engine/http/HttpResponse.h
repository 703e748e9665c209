// Outcome of an HTTP GET.
#pragma once

#include <string>

namespace hb {

struct HttpResponse {
  enum class Result {
    Success,       // a final status below 400
    HttpError,     // the server answered with status >= 400
    NetworkError,  // no usable answer: refused, DNS, TLS, timeout, oversized body, cancelled
  };

  Result result = Result::NetworkError;
  // Final status after redirects; 0 when no answer arrived.
  long status = 0;
  // Kept for Success and HttpError; empty for NetworkError.
  std::string body;
  // Empty on Success. HttpError: the status line ("HTTP/1.1 404 Not Found").
  // NetworkError: the transport's message ("Couldn't connect to server",
  // "Timeout was reached", "response body larger than 1048576 bytes", ...).
  std::string error;

  bool ok() const { return result == Result::Success; }
};

}  // namespace hb
