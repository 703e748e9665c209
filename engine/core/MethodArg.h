// Argument of an operation called by name (buttons, messages, scenarios).
#pragma once

#include <string>
#include <variant>

namespace hb {

class GameObject;

using MethodArg = std::variant<std::monostate, bool, int, float, std::string, GameObject*>;

}  // namespace hb
