// Shared by the UI tests: a component that records the operations buttons
// call, and pointer helpers.
#pragma once

#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/input/InputService.h"
#include "engine/ui/EventSystem.h"
#include "support/TestEngine.h"

namespace hb {

class ClickSink : public Component {
  HB_COMPONENT(ClickSink)
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void TakeInt(int v) { calls.push_back("int " + std::to_string(v)); }
  void TakeFloat(float v) { calls.push_back("float " + std::to_string(v)); }
  void TakeString(std::string v) { calls.push_back("string " + v); }
  void TakeObject(GameObject* g) { calls.push_back("object " + ObjectPath(g)); }
  void TakeBool(bool b) { calls.push_back(b ? "bool true" : "bool false"); }
};

namespace test {

// Mouse button 0 goes down at `p` in one frame and comes up in the next.
inline void Tap(TestEngine& t, Vector2 p) {
  InputService& in = *t.engine().Get<InputService>();
  in.SetMousePosition(p);
  in.PressKey(KeyCode::Mouse0);
  t.Frame();
  in.ReleaseKey(KeyCode::Mouse0);
  t.Frame();
}

inline std::vector<std::string> Calls(TestEngine& t, const char* path = "/Sink") {
  return t.Get<ClickSink>(path)->calls;
}

}  // namespace test
}  // namespace hb
