#include "character/fps3.h"

#include <cmath>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

void fps3::Start() { StartCoroutine(FPS()); }

namespace {
// A wait of scaled time that also ends when time stops running normally: a
// pause that begins mid-wait would otherwise leave the last rate showing
// until the game runs again.
bool Due(double due) { return Time::time() + 1e-6 >= due || Time::timeScale() != 1; }
}  // namespace

Task fps3::FPS() {
  GUI::SetDepth(2);
  for (;;) {
    if (Time::timeScale() != 1) {
      label = "Pause";
      co_await Seconds{0.5};
      continue;
    }
    double due = Time::time() + 0.1;
    auto measured = [due] { return Due(due); };
    co_await WaitUntil(measured);
    if (Time::timeScale() != 1) continue;
    float dt = Time::deltaTime();
    count = dt > 0 ? 1.0f / dt : 0.0f;
    // Halves go to the even number, as the default rounding mode does.
    label = "FPS :" + std::to_string(static_cast<long long>(std::nearbyint(count)));
    due = Time::time() + 0.5;
    auto shown = [due] { return Due(due); };
    co_await WaitUntil(shown);
  }
}

void fps3::OnGUI() { GUI::Label(recc, label, gui1); }

HB_REGISTER(fps3) {
  t.Field("label", &fps3::label).Field("count", &fps3::count).Field("recc", &fps3::recc).Field("gui1", &fps3::gui1);
}

}  // namespace hb
