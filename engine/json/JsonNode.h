// Lenient read-only view over a JSON document: a missing member or element,
// or one of the wrong kind, reads as an empty node instead of failing, so that
// server documents with gaps fall back to defaults. Cheap to copy: it shares
// the document and points at one value inside it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hb {

class JsonNode {
 public:
  using Json = nlohmann::ordered_json;

  // An empty node: not present in any document.
  JsonNode() = default;
  // A view over the whole of `document`.
  explicit JsonNode(Json document);
  explicit JsonNode(std::shared_ptr<const Json> document);

  // Parses strictly (see ParseJson); nullopt when the text is no document.
  static std::optional<JsonNode> Parse(std::string_view text, std::string* error = nullptr);

  // Member by key of an object, element by index of an array; empty otherwise.
  JsonNode operator[](std::string_view key) const;
  JsonNode operator[](size_t index) const;

  bool Exists() const { return node_ != nullptr; }
  // Missing, or the JSON literal null.
  bool IsNull() const;
  // Missing, null, "", [] or {}.
  bool IsEmpty() const;
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBool() const;

  // A string as it stands; numbers and booleans in their JSON text; anything
  // else (missing, null, arrays, objects) as "".
  std::string AsString() const;
  // As AsString, but a missing, null or container value is no string at all.
  std::optional<std::string> AsOptString() const;
  // Numbers, and strings holding exactly a number; `def` for anything else.
  // Fractions are cut toward zero; out-of-range values clamp to the int range.
  int AsInt(int def = 0) const;
  float AsFloat(float def = 0.0f) const;
  double AsDouble(double def = 0.0) const;
  // true/false literals and the texts "true"/"false" in any letter case give
  // that value; any other non-empty value gives true; an empty value (see
  // IsEmpty) gives false.
  bool AsBool() const;

  // Members of an object or elements of an array; 0 for anything else.
  size_t Count() const;
  // Object members in document order; empty for anything but an object.
  std::vector<std::pair<std::string, JsonNode>> Members() const;
  std::vector<std::string> Keys() const;
  // Array elements in order; empty for anything but an array.
  std::vector<JsonNode> Elements() const;

  // The underlying value, or nullptr for an empty node.
  const Json* Raw() const { return node_; }

 private:
  JsonNode(std::shared_ptr<const Json> document, const Json* node)
      : document_(std::move(document)), node_(node) {}

  std::shared_ptr<const Json> document_;
  const Json* node_ = nullptr;
};

}  // namespace hb
