// Escaping of text that goes into a URL.
#pragma once

#include <string>
#include <string_view>

namespace hb {

// Keeps the unreserved characters A-Z a-z 0-9 - . _ ~ and writes every other
// byte as %XX (upper-case hex), so the result is one path segment whatever the
// input holds: "/", "?", "#", "%", spaces and UTF-8 bytes included.
std::string PercentEncodePathSegment(std::string_view text);

}  // namespace hb
