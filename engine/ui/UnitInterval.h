// A fraction kept within 0..1 however it is written: by code, by a scene
// file or by an animation. Anything that is not a number reads as 0.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Fwd.h"
#include "engine/core/Json.h"

namespace hb {

struct UnitInterval {
  float value = 1;

  static float Clamp(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
};

template <>
struct FieldCodec<UnitInterval> {
  static bool Load(const Json& v, UnitInterval& out, LoadContext& ctx, std::string& err);
  static void Save(const UnitInterval& u, Json& out);
};

}  // namespace hb
