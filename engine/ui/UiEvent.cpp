/*
 * Loads and saves an event as its bare list of persistent calls; listeners added at run time are
 * not written.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/FieldCodec.h"

namespace hb {

bool FieldCodec<UiEvent>::Load(const Json& v, UiEvent& out, LoadContext& ctx, std::string& err) {
  return FieldCodec<std::vector<PersistentCall>>::Load(v, out.calls, ctx, err);
}

void FieldCodec<UiEvent>::Save(const UiEvent& e, Json& out) {
  FieldCodec<std::vector<PersistentCall>>::Save(e.calls, out);
}

}  // namespace hb
