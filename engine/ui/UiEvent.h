// A widget event: the calls wired in the scene (target component, operation,
// optional argument), run in order, then the listeners game code added.
// Scene form: [{ "target": "/Canvas#UIManager", "method": "Play", "arg"?: v }].
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Fwd.h"
#include "engine/core/Json.h"
#include "engine/core/PersistentCall.h"
#include "engine/core/Signal.h"

namespace hb {

class UiEvent {
 public:
  std::vector<PersistentCall> calls;

  Connection AddListener(std::function<void()> fn) { return listeners_.Connect(std::move(fn)); }
  void RemoveAllListeners() { listeners_.DisconnectAll(); }
  size_t listenerCount() const { return listeners_.count(); }

  // A call whose target has been destroyed is skipped.
  void Invoke() const {
    for (size_t i = 0; i < calls.size(); ++i) calls[i].Invoke();
    listeners_.Fire();
  }

 private:
  Signal<> listeners_;
};

template <>
struct FieldCodec<UiEvent> {
  static bool Load(const Json& v, UiEvent& out, LoadContext& ctx, std::string& err);
  static void Save(const UiEvent& e, Json& out);
};

}  // namespace hb
