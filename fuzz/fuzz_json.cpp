// Server documents: strict parse, then every lenient read over the tree.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/json/JsonNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto doc = hb::JsonNode::Parse(text);
  if (!doc) return 0;
  // Walk with an explicit stack: the reader's own depth guard is what keeps
  // recursion safe elsewhere, the fuzzer should not depend on it.
  std::vector<hb::JsonNode> pending{*doc};
  size_t visited = 0;
  while (!pending.empty() && visited++ < 100000) {
    const hb::JsonNode node = pending.back();
    pending.pop_back();
    (void)node.AsBool();
    (void)node.AsInt(-1);
    (void)node.AsFloat(-1.0f);
    (void)node.AsString();
    (void)node.AsOptString();
    (void)node["AdType"]["placeholder"][size_t{0}].IsEmpty();
    for (auto& [key, child] : node.Members()) {
      (void)node[key].Exists();
      pending.push_back(child);
    }
    for (auto& child : node.Elements()) pending.push_back(child);
  }
  return 0;
}
