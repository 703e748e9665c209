/*
 * Compares encoded path segments with a table: ASCII letters, digits and "-._~" stay as they are,
 * while other bytes become a percent sign and two uppercase hex digits.
 */
#include <gtest/gtest.h>

#include "engine/http/PercentEncode.h"

namespace hb {
namespace {

TEST(PercentEncodePathSegment, KeepsOnlyUnreservedCharacters) {
  // The explicit length of 3 keeps the leading NUL byte, at which a plain C string would end.
  const struct {
    std::string_view in;
    const char* out;
  } cases[] = {
      {"com.example.game", "com.example.game"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"", ""},
      {"a b", "a%20b"},
      {"../../etc/passwd", "..%2F..%2Fetc%2Fpasswd"},
      {"x?y=1&z#frag", "x%3Fy%3D1%26z%23frag"},
      {"100%", "100%25"},
      {"a+b", "a%2Bb"},
      {"é", "%C3%A9"},
      {std::string_view("\0\x7f\xff", 3), "%00%7F%FF"},
      {"\r\nHost: evil", "%0D%0AHost%3A%20evil"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentEncodePathSegment(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace hb
