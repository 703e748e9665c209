// Strict JSON parsing for documents that come from outside the game.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hb {

// Deepest array/object nesting accepted; anything deeper is refused before
// parsing so that no later recursive walk over the tree can exhaust the stack.
inline constexpr size_t kMaxJsonDepth = 512;

// The values in `text` (every scalar, array and object; keys are not
// values), counted without building the document and so without its memory:
// stops once past `limit`, so a result above `limit` means "more than that".
// Text that is not a document counts the values before its first fault.
size_t CountJsonValues(std::string_view text, size_t limit);

// The document in `text` with its key order kept, or nullopt when the text is
// not exactly one JSON value (trailing garbage, invalid UTF-8, too deep...).
// On failure `error`, when given, receives a one-line reason.
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace hb
