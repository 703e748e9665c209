#include "engine/json/ParseJson.h"

namespace hb {
namespace {

// Deepest nesting of [ and { outside strings. Exact for valid documents; for
// broken ones it only has to be an upper bound of what the parser would see.
size_t NestingDepth(std::string_view text, size_t limit) {
  size_t depth = 0;
  size_t deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          if (deepest > limit) return deepest;
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return deepest;
}

// Counts values as the parser meets them and stops it past the limit.
struct ValueCounter {
  using json = nlohmann::ordered_json;
  size_t limit;
  size_t count = 0;

  bool Value() { return ++count <= limit; }
  bool null() { return Value(); }
  bool boolean(bool) { return Value(); }
  bool number_integer(json::number_integer_t) { return Value(); }
  bool number_unsigned(json::number_unsigned_t) { return Value(); }
  bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
  bool string(json::string_t&) { return Value(); }
  bool binary(json::binary_t&) { return Value(); }
  bool start_object(size_t) { return Value(); }
  bool key(json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(size_t) { return Value(); }
  bool end_array() { return true; }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

}  // namespace

size_t CountJsonValues(std::string_view text, size_t limit) {
  ValueCounter counter{limit};
  // The SAX parser keeps its nesting on the heap, so any depth is safe here;
  // a refusal comes back as `false`, not as an exception.
  nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &counter, nlohmann::json::input_format_t::json,
                                    false);
  return counter.count;
}

std::optional<nlohmann::ordered_json> ParseJson(std::string_view text, std::string* error) {
  // The underlying lexer takes a NUL byte for the end of input and would accept
  // whatever came before it. No valid document holds a raw NUL.
  if (text.find('\0') != std::string_view::npos) {
    if (error) *error = "JSON text contains a NUL byte";
    return std::nullopt;
  }
  if (NestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    if (error) *error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::ordered_json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace hb
