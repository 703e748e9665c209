// A named value of an Animator. Scene files give the parameters as an
// object of name → initial value: true/false, a whole number, a number, or
// the text "trigger".
#pragma once

#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Fwd.h"
#include "engine/core/Json.h"

namespace hb {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
HB_ENUM_NAMES(AnimatorParameterType, Float, Int, Bool, Trigger)

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float floatValue = 0;
  int intValue = 0;
  bool boolValue = false;  // bools, and triggers that are set
};

using AnimatorParameters = std::vector<AnimatorParameter>;

// The whole list reads and writes as one object; saving gives the current
// values (a trigger saves as "trigger").
template <>
struct FieldCodec<AnimatorParameters> {
  static bool Load(const Json& v, AnimatorParameters& out, LoadContext& ctx, std::string& err);
  static void Save(const AnimatorParameters& ps, Json& out);
};

}  // namespace hb
