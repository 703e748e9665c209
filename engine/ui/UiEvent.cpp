#include "engine/ui/UiEvent.h"

#include "engine/core/FieldCodec.h"

namespace hb {

bool FieldCodec<UiEvent>::Load(const Json& v, UiEvent& out, LoadContext& ctx, std::string& err) {
  return FieldCodec<std::vector<PersistentCall>>::Load(v, out.calls, ctx, err);
}

Json FieldCodec<UiEvent>::Save(const UiEvent& e) { return FieldCodec<std::vector<PersistentCall>>::Save(e.calls); }

}  // namespace hb
