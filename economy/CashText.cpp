#include "economy/CashText.h"

namespace hb {

std::string FormatCash(std::string_view format, std::string_view amount) {
  constexpr std::string_view kSlot = "{##}";
  size_t at = format.find(kSlot);
  if (at == std::string_view::npos) return std::string(amount);
  std::string out(format.substr(0, at));
  out += amount;
  out += format.substr(at + kSlot.size());
  return out;
}

std::string FormatCash(std::string_view format, int amount) { return FormatCash(format, std::to_string(amount)); }

}  // namespace hb
