/*
 * Turns a JSON value into the argument variant that an operation's declared kind calls for. Null
 * short-circuits to the empty state. Otherwise the case for the kind either stores the converted
 * value and returns true, or sets the wording of what was wanted and leaves the switch for the
 * shared error at the end.
 */
#include "engine/core/ArgCoercion.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/TypeInfo.h"

namespace hb {

namespace {

std::string Show(const Json& v) { return v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump(); }

bool WholeNumber(const Json& v, int& out) {
  if (v.is_number_integer()) {
    long long n = v.get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    return out = static_cast<int>(n), true;
  }
  if (v.is_number_unsigned()) {
    unsigned long long n = v.get<unsigned long long>();
    if (n > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
    return out = static_cast<int>(n), true;
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 2.0 becomes 2 and 2.5 fails the floor comparison. The range test has to come before the
    // cast, since converting an out-of-range double to int is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return false;
    return out = static_cast<int>(d), true;
  }
  return false;
}

}  // namespace

bool CoerceArg(const Json& v, const MethodInfo& m, MethodArg& out, std::string& error) {
  using A = MethodInfo::Arg;
  // No value: the operation gets its kind's default (false, 0, "", no object).
  if (v.is_null()) return out = std::monostate{}, true;
  const char* wants = "";
  switch (m.arg) {
    case A::kNone:
      wants = "no argument";
      break;
    case A::kBool: {
      int n = -1;
      if (v.is_boolean()) return out = v.get<bool>(), true;
      // Numbers count only when they equal 0 or 1: 1.0 is true, 2 is refused.
      if (WholeNumber(v, n) && (n == 0 || n == 1)) return out = n == 1, true;
      wants = "true or false";
      break;
    }
    case A::kInt: {
      int n = 0;
      if (WholeNumber(v, n)) return out = n, true;
      if (v.is_string() && m.EnumValue(v.get<std::string>(), n)) return out = n, true;
      wants = m.enumMembers ? "a whole number or a member name" : "a whole number";
      break;
    }
    case A::kFloat:
      // Past float's range the conversion is undefined.
      if (v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())
        return out = static_cast<float>(v.get<double>()), true;
      wants = "a number";
      break;
    case A::kString:
      if (v.is_string()) return out = v.get<std::string>(), true;
      wants = "a text";
      break;
    case A::kObject:
      if (v.is_string()) return out = v.get<std::string>(), true;
      wants = "an object path";
      break;
  }
  // Only refused values get here, and out still holds what the caller put in it. Text "abc" for an
  // int operation without members reads: takes a whole number, got "abc".
  error = "operation '" + m.name + "' takes " + wants + ", got " + Show(v);
  return false;
}

}  // namespace hb
