/*
 * Turns a whole text into one number within the caller's inclusive range or an empty optional, and
 * words the refusal separately. Both parsers strip a leading plus, then let from_chars read
 * without regard to locale.
 */
#include "engine/core/ParseNumber.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace hb {

namespace {

// from_chars takes no '+'; a '+' followed by another sign is no number.
std::string_view DropPlus(std::string_view text) {
  // "+5" becomes "5", while "+-5" and a lone "+" stay whole and fail in from_chars.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
  return text;
}

}  // namespace

std::optional<int64_t> ParseInteger(std::string_view text, int64_t min, int64_t max) {
  text = DropPlus(text);
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so "12abc" reads 12 with end short of
  // the text; comparing end refuses it. Overflow arrives through ec.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(std::string_view text, double min, double max) {
  text = DropPlus(text);
  double value = 0;
  // "general" takes decimal and exponent forms; it also reads "nan" and
  // "inf", which the finiteness check then refuses.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // NaN compares false with both limits, so the range test alone would let it through.
  if (!std::isfinite(value) || value < min || value > max) return std::nullopt;
  return value;
}

std::string NumberError(std::string_view what, std::string_view text, int64_t min, int64_t max) {
  std::ostringstream out;
  out << "expected " << what << " from " << min << " to " << max << ", got '" << text << "'";
  return out.str();
}

std::string NumberError(std::string_view what, std::string_view text, double min, double max) {
  std::ostringstream out;
  out << "expected " << what << " from " << min << " to " << max << ", got '" << text << "'";
  return out.str();
}

}  // namespace hb
