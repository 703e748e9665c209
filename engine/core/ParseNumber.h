// Numbers written by people (scenario scripts, their steps): the whole text
// must be one number within the caller's range, or it is refused. No silent
// zero for "abc", no wrap-around, no NaN or infinity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

// A whole number in decimal, with an optional leading + or -.
std::optional<int64_t> ParseInteger(std::string_view text, int64_t min, int64_t max);
// A finite decimal number (1.5, -2, 3e2), with an optional leading + or -.
std::optional<double> ParseReal(std::string_view text, double min, double max);

// The one-line reason for a refused number: "expected WHAT from MIN to MAX, got 'TEXT'".
std::string NumberError(std::string_view what, std::string_view text, int64_t min, int64_t max);
std::string NumberError(std::string_view what, std::string_view text, double min, double max);

}  // namespace hb
