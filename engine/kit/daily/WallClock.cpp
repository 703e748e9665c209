#include "engine/kit/daily/WallClock.h"
#include "engine/core/Registry.h"

#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/ScenarioSteps.h"

namespace hb {

void InstallWallClockService(Engine& engine) { engine.Provide(std::make_shared<WallClock>(engine)); }

namespace {
int64_t SystemNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

WallClock::WallClock(Engine& engine) : engine_(engine), start_(SystemNow()) {}

WallClock* WallClock::Of(Engine& engine) { return engine.Get<WallClock>(); }

int64_t WallClock::Now() const {
  return start_ + static_cast<int64_t>(engine_.time().realtimeSinceStartup) + offset_;
}

void WallClock::Set(int64_t epochSeconds) { offset_ += epochSeconds - Now(); }

}  // namespace hb

// Scenario step: `wall-clock +86400` / `wall-clock -3600` moves the device
// clock by seconds; `wall-clock 1767225600` sets it.
static bool WallClockStep(hb::ScenarioContext& ctx, const hb::ScenarioArgs& args, std::string& error) {
  hb::WallClock* clock = ctx.engine.Get<hb::WallClock>();
  if (!clock) return error = "this engine has no wall clock", false;
  const std::string& a = args[0];
  // A trillion seconds either way: far past any real clock, far from overflow.
  auto v = hb::ParseInteger(a, -1'000'000'000'000, 1'000'000'000'000);
  if (!v) {
    error = "expected a whole number of seconds, found \"" + a + "\"";
    return false;
  }
  if (a[0] == '+' || a[0] == '-') clock->Advance(*v);
  else clock->Set(*v);
  return true;
}

namespace hb {

void AddWallClockSteps(Registry& r) {
  r.Step("wall-clock", "SECONDS", &WallClockStep);
}

}  // namespace hb
