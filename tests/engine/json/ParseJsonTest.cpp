#include <gtest/gtest.h>

#include "support/SharedTestData.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/ParseJson.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Binary mode hands the parser the exact bytes of the file, without newline translation on
// platforms that do it.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(ParseJson, ConformanceSuite) {
  HB_REQUIRE_SHARED_TESTDATA("JSONTestSuite/test_parsing");
  const fs::path dir = fs::path(HB_SHARED_TESTDATA) / "JSONTestSuite" / "test_parsing";
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  int accepted = 0, refused = 0, either = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const std::string text = ReadFile(entry.path());
    std::string error;
    const auto doc = ParseJson(text, &error);
    // The prefix carries the verdict: `y_` must parse, `n_` must be refused with a message, and
    // other files may go either way.
    if (name.starts_with("y_")) {
      EXPECT_TRUE(doc.has_value()) << name << ": " << error;
      ++accepted;
    } else if (name.starts_with("n_")) {
      EXPECT_FALSE(doc.has_value()) << name << " was accepted";
      EXPECT_FALSE(error.empty()) << name;
      ++refused;
    } else {
      ++either;  // reaching here without a crash is the whole requirement
    }
  }
  // These floors make the test fail if the directory is empty or only partly filled, when the loop
  // alone would pass.
  EXPECT_GT(accepted, 90);
  EXPECT_GT(refused, 180);
  EXPECT_GT(either, 20);
}

TEST(ParseJson, DeepNestingIsRefusedWithoutCrash) {
  for (const char* open : {"[", "{\"a\":"}) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += open;
    std::string error;
    EXPECT_FALSE(ParseJson(text, &error).has_value());
    // The text is also unclosed, so refusal alone proves little; the message shows that the depth
    // limit stopped it.
    EXPECT_NE(error.find("nested deeper than 512"), std::string::npos) << error;
  }
}

TEST(ParseJson, NestingLimitIsExact) {
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth)).has_value());
  EXPECT_FALSE(ParseJson(nested(kMaxJsonDepth + 1)).has_value());
  // Brackets inside strings, escaped quotes included, are text, not nesting.
  std::string inString = "[\"\\\"" + std::string(2000, '[') + "\"]";
  // If the escaped quote were taken for the end of the string, the 2000 brackets after it would
  // count as nesting.
  EXPECT_TRUE(ParseJson(inString).has_value());
}

TEST(ParseJson, RefusesTrailingTextAndReportsWhy) {
  std::string error;
  EXPECT_FALSE(ParseJson("{\"a\":1} x", &error).has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(ParseJson("").has_value());
  // The explicit length of 2 keeps the NUL byte in the view, so it counts as text after the number
  // 1.
  EXPECT_FALSE(ParseJson(std::string_view("1\0", 2)).has_value());
}

// Values are counted without building them: keys are not values, broken
// text counts up to its fault, and the count stops just past the limit.
TEST(ParseJson, CountsValuesWithoutParsing) {
  const std::pair<std::string, size_t> cases[] = {
      {"[]", 1}, {"0", 1}, {R"({"a": [1, "x", {}], "b": null})", 6}, {"[[], [], [[]]]", 5}, {"[1, 2, x", 3}, {"", 0},
  };
  for (const auto& [text, n] : cases) EXPECT_EQ(CountJsonValues(text, 100), n) << text;
  std::string empties = "[";
  for (int i = 0; i < 1000000; ++i) empties += i ? ",[]" : "[]";
  empties += "]";
  EXPECT_EQ(CountJsonValues(empties, 1000), 1001u);
  EXPECT_EQ(CountJsonValues(empties, 2000000), 1000001u);
  EXPECT_EQ(CountJsonValues(std::string(1000000, '['), 10), 11u);
  EXPECT_EQ(CountJsonValues(std::string(100000, '[') + std::string(100000, ']'), 1000000), 100000u);
}

TEST(ParseJson, KeepsKeyOrder) {
  const auto doc = ParseJson(R"({"zeta":1,"alpha":2,"mid":3})");
  ASSERT_TRUE(doc);
  std::vector<std::string> keys;
  for (auto it = doc->begin(); it != doc->end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

}  // namespace
}  // namespace hb
