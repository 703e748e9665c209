/*
 * Reads and writes the fraction as a plain number. Loading clamps, so 1.5 becomes 1; a failed read
 * leaves `out` unchanged.
 */
#include "engine/ui/UnitInterval.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"

namespace hb {

bool FieldCodec<UnitInterval>::Load(const Json& v, UnitInterval& out, LoadContext& ctx, std::string& err) {
  float f = 0;
  if (!FieldCodec<float>::Load(v, f, ctx, err)) return false;
  out.value = UnitInterval::Clamp(f);
  return true;
}

void FieldCodec<UnitInterval>::Save(const UnitInterval& u, Json& out) { out = u.value; }

}  // namespace hb
