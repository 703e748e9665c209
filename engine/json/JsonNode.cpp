/*
 * Reads values out of a parsed document without failing on gaps. Each non-empty node pairs shared
 * ownership of the whole document with a pointer to one value inside it; indexing and listing hand
 * out further nodes on the same document, so a child stays valid after its parent is gone. A
 * missing key or wrong kind yields a node with a null pointer, which the As... readers turn into a
 * default, so lookups can be chained without checks in between.
 */
#include "engine/json/JsonNode.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/json/ParseJson.h"

namespace hb {

bool JsonNode::IsNull() const { return !node_ || node_->is_null(); }
bool JsonNode::IsObject() const { return node_ && node_->is_object(); }
bool JsonNode::IsArray() const { return node_ && node_->is_array(); }
bool JsonNode::IsString() const { return node_ && node_->is_string(); }
bool JsonNode::IsNumber() const { return node_ && node_->is_number(); }
bool JsonNode::IsBool() const { return node_ && node_->is_boolean(); }

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The whole text must be the number: " 12", "12px" and "" are not numbers.
template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// The range is tested before the cast because converting an out-of-range or NaN double to int is
// undefined. NaN becomes 0, and infinities land on the int limits.
int ClampToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

}  // namespace

JsonNode::JsonNode(Json document) : JsonNode(std::make_shared<const Json>(std::move(document))) {}

JsonNode::JsonNode(std::shared_ptr<const Json> document) : document_(std::move(document)) {
  // Taken from the member, since the parameter has been moved from by now. A null document gives
  // an empty node.
  node_ = document_.get();
}

std::optional<JsonNode> JsonNode::Parse(std::string_view text, std::string* error) {
  auto doc = ParseJson(text, error);
  if (!doc) return std::nullopt;
  return JsonNode(std::move(*doc));
}

JsonNode JsonNode::operator[](std::string_view key) const {
  // The kind check comes first because the library's find and end are only reached through a
  // non-null node_; IsObject covers both conditions.
  if (!IsObject()) return {};
  auto it = node_->find(key);
  if (it == node_->end()) return {};
  return JsonNode(document_, &*it);
}

JsonNode JsonNode::operator[](size_t index) const {
  // The bounds check is required: the library's const index operator does not check the range
  // itself.
  if (!IsArray() || index >= node_->size()) return {};
  return JsonNode(document_, &(*node_)[index]);
}

bool JsonNode::IsEmpty() const {
  if (IsNull()) return true;
  if (node_->is_string()) return node_->get_ref<const std::string&>().empty();
  if (node_->is_array() || node_->is_object()) return node_->empty();
  // Numbers and booleans are never empty, not even 0 or false.
  return false;
}

std::string JsonNode::AsString() const {
  if (!node_) return {};
  if (node_->is_string()) return node_->get<std::string>();
  if (node_->is_number() || node_->is_boolean()) return node_->dump();
  return {};
}

std::optional<std::string> JsonNode::AsOptString() const {
  // Lists the same kinds that AsString converts, so an empty string that is present stays distinct
  // from no string. A kind added to one has to be added to the other.
  if (!node_ || !(node_->is_string() || node_->is_number() || node_->is_boolean())) return std::nullopt;
  return AsString();
}

int JsonNode::AsInt(int def) const {
  if (!node_) return def;
  if (node_->is_number_integer()) {
    // Unsigned values are read as such first, since one above the int64 range would turn negative
    // if read as signed. For example, 3000000000 clamps to 2147483647.
    if (node_->is_number_unsigned()) {
      auto v = node_->get<std::uint64_t>();
      return v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(v);
    }
    auto v = node_->get<std::int64_t>();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
  }
  if (node_->is_number_float()) return ClampToInt(node_->get<double>());
  if (node_->is_string()) {
    const auto& text = node_->get_ref<const std::string&>();
    // Whole numbers are tried first, then the text is read again as a double. "12.9" stops the
    // first parse at the dot and gives 12; "99999999999999999999" overflows long long, parses as a
    // double and clamps to the int maximum.
    if (auto i = ParseNumber<long long>(text)) {
      return ClampToInt(static_cast<double>(*i));
    }
    if (auto d = ParseNumber<double>(text)) return ClampToInt(*d);
  }
  return def;
}

double JsonNode::AsDouble(double def) const {
  if (!node_) return def;
  if (node_->is_number()) return node_->get<double>();
  if (node_->is_string()) {
    if (auto d = ParseNumber<double>(node_->get_ref<const std::string&>())) return *d;
  }
  return def;
}

float JsonNode::AsFloat(float def) const {
  if (!node_ || !(node_->is_number() || node_->is_string())) return def;
  // NaN marks a string that AsDouble could not parse, so that `def` is returned untouched instead
  // of passing through double. The text "nan" ends up at `def` too.
  const double sentinel = std::numeric_limits<double>::quiet_NaN();
  const double d = AsDouble(sentinel);
  if (std::isnan(d)) return def;
  return static_cast<float>(d);
}

bool JsonNode::AsBool() const {
  if (!node_) return false;
  if (node_->is_boolean()) return node_->get<bool>();
  if (node_->is_string()) {
    const auto& text = node_->get_ref<const std::string&>();
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
  }
  // Numbers arrive here, and as they are never empty even 0 gives true. The string "0" gives true
  // as well, while "" gives false.
  return !IsEmpty();
}

size_t JsonNode::Count() const {
  return (IsArray() || IsObject()) ? node_->size() : 0;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
  std::vector<std::pair<std::string, JsonNode>> members;
  if (!IsObject()) return members;
  members.reserve(node_->size());
  for (auto it = node_->begin(); it != node_->end(); ++it) {
    // Names are copied, but values are only pointed at, each node keeping the document alive by
    // itself.
    members.emplace_back(it.key(), JsonNode(document_, &it.value()));
  }
  return members;
}

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (!IsObject()) return keys;
  keys.reserve(node_->size());
  for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
  return keys;
}

std::vector<JsonNode> JsonNode::Elements() const {
  std::vector<JsonNode> elements;
  if (!IsArray()) return elements;
  elements.reserve(node_->size());
  for (const auto& element : *node_) elements.push_back(JsonNode(document_, &element));
  return elements;
}

}  // namespace hb
