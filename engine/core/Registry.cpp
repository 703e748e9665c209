#include "engine/core/Registry.h"

#include <algorithm>

namespace hb {

namespace {
std::vector<std::string>& Registered() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

bool Registry::Begin(std::string_view module) {
  auto& names = Registered();
  if (std::find(names.begin(), names.end(), module) != names.end()) return false;
  names.emplace_back(module);
  return true;
}

std::vector<std::string> Registry::Modules() { return Registered(); }

}  // namespace hb
