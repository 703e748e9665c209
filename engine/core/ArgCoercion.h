// The one conversion from a document value to the argument an operation
// takes. Scene wiring, scenario `call` steps and animation events all use it,
// so `1` for a bool operation means the same wherever it is written.
#pragma once

#include <string>

#include "engine/core/Json.h"
#include "engine/core/MethodArg.h"

namespace hb {

struct MethodInfo;

// Null (no value given) leaves `out` empty: the operation gets its kind's
// default. Otherwise, per kind: bool — true, false, 1, 0; int — whole numbers
// (2.0 too) and, for enums, member names; float — any number; string — text;
// object — a path, returned as text for the caller to resolve once the
// objects exist; no argument — nothing. False with `error`
// ("operation 'X' takes …, got …") for anything else.
bool CoerceArg(const Json& value, const MethodInfo& method, MethodArg& out, std::string& error);

}  // namespace hb
