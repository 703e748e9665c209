/*
 * Pins down how a JsonNode reads a parsed document when the content is missing, of another kind or
 * out of range. The tests parse literal text, step into it with `[]` and read values through the
 * As... methods, which give an empty value or the caller's fallback rather than failing. They also
 * fix document order, the lifetime of nodes taken from a document, and what Parse refuses.
 */
#include <gtest/gtest.h>

#include "engine/json/JsonNode.h"

namespace hb {
namespace {

// Falls back to a null node after a failed parse, so the test reports the text and runs on instead
// of reading an empty optional.
JsonNode Doc(std::string_view text) {
  auto node = JsonNode::Parse(text);
  EXPECT_TRUE(node) << text;
  return node.value_or(JsonNode());
}

// A string is false when it is empty or spells "false" in any case, so "no", "0" and " true" are
// all true. Numbers are true even at 0, and containers are true once they hold something, so
// `[false]` is true.
TEST(JsonNode, LenientBooleans) {
  const JsonNode doc = Doc(R"({
    "t": true, "f": false, "T": "TRUE", "F": "False", "mixed": "tRuE",
    "yes": "yes", "no": "no", "empty": "", "spaced": " true", "zero": 0, "one": 1,
    "zeroText": "0", "null": null, "emptyArray": [], "array": [false], "emptyObject": {}
  })");
  const struct {
    const char* key;
    bool expected;
  } cases[] = {
      {"t", true},       {"f", false},        {"T", true},      {"F", false},
      {"mixed", true},   {"yes", true},       {"no", true},     {"empty", false},
      {"spaced", true},  {"zero", true},      {"one", true},    {"zeroText", true},
      {"null", false},   {"missing", false},  {"emptyArray", false}, {"array", true},
      {"emptyObject", false},
  };
  for (const auto& c : cases) EXPECT_EQ(doc[c.key].AsBool(), c.expected) << c.key;
  // Stepping into a boolean gives a missing node, which reads as false although its parent is
  // true.
  EXPECT_FALSE(doc["t"]["deeper"].AsBool());
}

TEST(JsonNode, MissingAndWrongKindReadAsEmpty) {
  const JsonNode doc = Doc(R"({"obj":{"a":1},"arr":[10,20],"s":"text","n":null})");
  EXPECT_TRUE(doc["obj"].Exists());
  EXPECT_TRUE(doc["obj"].IsObject());
  EXPECT_TRUE(doc["arr"].IsArray());
  // Each lookup fails in its own way: absent key, index 2 in an array of two, a key or index into
  // a string, an index into an object, a key into an array, and a chain that goes on from a
  // missing node.
  for (const JsonNode& node : {doc["nope"], doc["obj"]["b"], doc["arr"][2], doc["s"]["a"], doc["s"][0],
                               doc["obj"][0], doc["arr"]["a"], doc["nope"]["deep"][3]}) {
    EXPECT_FALSE(node.Exists());
    EXPECT_TRUE(node.IsNull());
    EXPECT_TRUE(node.IsEmpty());
    EXPECT_EQ(node.AsString(), "");
    EXPECT_EQ(node.AsOptString(), std::nullopt);
    EXPECT_EQ(node.AsInt(7), 7);
    EXPECT_EQ(node.Count(), 0u);
  }
  // An explicit null exists, which is how it differs from a missing key; both answer true to
  // IsNull.
  EXPECT_TRUE(doc["n"].Exists());
  EXPECT_TRUE(doc["n"].IsNull());
  EXPECT_EQ(doc["n"].AsOptString(), std::nullopt);
  EXPECT_EQ(doc["arr"][1].AsInt(), 20);
  EXPECT_FALSE(JsonNode().Exists());
}

TEST(JsonNode, StringsAndNumbers) {
  const JsonNode doc = Doc(R"({"s":"Admob","e":"","i":42,"neg":-3,"f":2.5,"b":false,
    "is":"17","fs":"0.25","bad":"12px","big":1e20,"nbig":-1e20,"obj":{},"u":18446744073709551615})");
  EXPECT_EQ(doc["s"].AsString(), "Admob");
  EXPECT_EQ(doc["s"].AsOptString(), std::optional<std::string>("Admob"));
  EXPECT_EQ(doc["e"].AsOptString(), std::optional<std::string>(""));
  EXPECT_EQ(doc["i"].AsString(), "42");
  EXPECT_EQ(doc["f"].AsString(), "2.5");
  EXPECT_EQ(doc["b"].AsString(), "false");
  EXPECT_EQ(doc["obj"].AsString(), "");
  EXPECT_EQ(doc["obj"].AsOptString(), std::nullopt);

  EXPECT_EQ(doc["i"].AsInt(), 42);
  EXPECT_EQ(doc["neg"].AsInt(), -3);
  // The fraction is dropped: 2.5 reads as 2.
  EXPECT_EQ(doc["f"].AsInt(), 2);
  EXPECT_EQ(doc["is"].AsInt(), 17);
  // Text must be a number as a whole, so "12px" gives the fallback and not 12.
  EXPECT_EQ(doc["bad"].AsInt(-1), -1);
  EXPECT_EQ(doc["s"].AsInt(-1), -1);
  EXPECT_EQ(doc["b"].AsInt(-1), -1);
  // Values outside int stop at its limits. The last case, 2^64 - 1, would come out as -1 if it
  // were merely cut down to 32 bits.
  EXPECT_EQ(doc["big"].AsInt(), std::numeric_limits<int>::max());
  EXPECT_EQ(doc["nbig"].AsInt(), std::numeric_limits<int>::min());
  EXPECT_EQ(doc["u"].AsInt(), std::numeric_limits<int>::max());

  EXPECT_FLOAT_EQ(doc["f"].AsFloat(), 2.5f);
  EXPECT_FLOAT_EQ(doc["i"].AsFloat(), 42.0f);
  EXPECT_FLOAT_EQ(doc["fs"].AsFloat(), 0.25f);
  EXPECT_FLOAT_EQ(doc["bad"].AsFloat(9.0f), 9.0f);
  EXPECT_FLOAT_EQ(doc["missing"].AsFloat(1.5f), 1.5f);
}

TEST(JsonNode, MembersAndElementsKeepDocumentOrder) {
  const JsonNode doc = Doc(R"({"placeholder":{"Zed":{"Network":["Unity"]},"Alpha":{"Network":["Admob","Vungle"]},
    "Mid":{}},"list":["a",1,null]})");
  const JsonNode placeholder = doc["placeholder"];
  EXPECT_EQ(placeholder.Keys(), (std::vector<std::string>{"Zed", "Alpha", "Mid"}));
  const auto members = placeholder.Members();
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[1].first, "Alpha");
  EXPECT_EQ(members[1].second["Network"][1].AsString(), "Vungle");
  EXPECT_EQ(placeholder.Count(), 3u);

  const auto elements = doc["list"].Elements();
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].AsString(), "a");
  EXPECT_EQ(elements[1].AsInt(), 1);
  EXPECT_TRUE(elements[2].IsNull());
  EXPECT_TRUE(doc["list"].Members().empty());
  EXPECT_TRUE(placeholder.Elements().empty());
}

// `doc` is gone at the closing brace, so `inner` has to keep the data it points into alive by
// itself.
TEST(JsonNode, ViewsOutliveTheirParent) {
  JsonNode inner;
  {
    auto doc = JsonNode::Parse(R"({"a":{"b":["kept"]}})");
    ASSERT_TRUE(doc);
    inner = (*doc)["a"]["b"];
  }
  EXPECT_EQ(inner[0].AsString(), "kept");
}

TEST(JsonNode, ParseRefusesNonDocuments) {
  std::string error;
  EXPECT_FALSE(JsonNode::Parse("<html>Not Found</html>", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(JsonNode::Parse("{\"a\":tru}"));
  // A lone string is a complete document; the top level need not be an object or array.
  EXPECT_TRUE(JsonNode::Parse("\"just text\""));
}

}  // namespace
}  // namespace hb
