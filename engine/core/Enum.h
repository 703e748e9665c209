// Enumerations by member name, for scene files, scenarios and logs.
//   enum class SoundName { Click, Coin };
//   HB_ENUM_NAMES(SoundName, Click, Coin)   // in the enum's namespace
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Macros.h"

namespace hb {

using EnumTable = std::vector<std::pair<std::string_view, long long>>;

// Holds once HB_ENUM_NAMES has declared an HbEnumTable overload for E. The null pointer only
// selects that overload and is not dereferenced.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { HbEnumTable(static_cast<E*>(nullptr)); };

template <NamedEnum E>
const EnumTable& EnumMembers() {
  return HbEnumTable(static_cast<E*>(nullptr));
}

// Matches the exact spelling, case included; an unlisted name gives nullopt.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  for (auto& [n, v] : EnumMembers<E>())
    if (n == name) return static_cast<E>(v);
  return std::nullopt;
}

template <NamedEnum E>
std::string EnumName(E value) {
  // The first listed member wins when two share a value. A value with no member comes out as its
  // number, so 7 gives "7".
  for (auto& [n, v] : EnumMembers<E>())
    if (v == static_cast<long long>(value)) return std::string(n);
  return std::to_string(static_cast<long long>(value));
}

}  // namespace hb

// The trailing comma lets the expanded entries stand side by side in the table's initialiser.
#define HB_ENUM_ENTRY(E, m) {#m, static_cast<long long>(E::m)},
#define HB_ENUM_NAMES(E, ...)                                          \
  inline const ::hb::EnumTable& HbEnumTable(E*) {                     \
    static const ::hb::EnumTable table{HB_FOR_EACH(HB_ENUM_ENTRY, E, __VA_ARGS__)}; \
    return table;                                                      \
  }
