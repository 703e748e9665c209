#include "engine/http/HostName.h"

#include <gtest/gtest.h>

namespace hb {
namespace {

TEST(NeverResolves, TheInvalidNameAndEverythingUnderIt) {
  const struct {
    const char* host;
    bool never;
  } cases[] = {
      {"invalid", true},
      {"INVALID", true},
      {"invalid.", true},
      {"tarvo.invalid", true},
      {"Tarvo.InValid.", true},
      {"a.b.c.invalid", true},
      {"xinvalid", false},
      {"invalid.example", false},
      {"tarvo.invalid.example", false},
      {"tarvo.invalid..", false},
      {"invali", false},
      {"", false},
      {".", false},
      {"[::1]", false},
      {"127.0.0.1", false},
      {"localhost", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NeverResolves(c.host), c.never) << c.host;
}

}  // namespace
}  // namespace hb
