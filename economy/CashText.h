// How an amount of cash is written on a label. A format is the label's text
// with "{##}" where the amount goes ("{##}$", "Bus cash: {##}$"); a format
// without it shows the amount alone.
#pragma once

#include <string>
#include <string_view>

namespace hb {

std::string FormatCash(std::string_view format, std::string_view amount);
std::string FormatCash(std::string_view format, int amount);

}  // namespace hb
