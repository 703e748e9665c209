// The windowed frame of the mission scene at 1280 × 720: the engine's frame,
// the scene drawn, the interface painted and the buffers swapped, with no
// pacing. Budget: at most 16.7 ms (60 frames per second) on the software
// rasteriser of a virtual display. Without a display there is nothing to
// measure: `scripts/run-benchmarks` runs this under xvfb-run when it can.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "Budget.h"
#include "app/GlWindow.h"
#include "app/WindowedHost.h"
#include "engine/core/Engine.h"
#include "services/OrtoServiceSettings.h"

namespace {

using namespace hb;

struct Window {
  std::unique_ptr<GlWindow> window;
  std::optional<Engine> engine;
  std::unique_ptr<WindowedHost> host;
  std::string error;

  Window() {
    window = GlWindow::Open(WindowSpec{}, error);
    if (!window) return;
    EngineConfig c;
    c.contentDir = HB_CONTENT_DIR;
    c.headless = false;
    c.echoLog = false;
    engine.emplace(c);
    OrtoServiceSettings::Of(*engine).domain = DomainName::NONE;  // no configuration server
    host = std::make_unique<WindowedHost>(*engine, *window);
    if (!host->Init(error) || !engine->scenes().LoadNow("GamePlay", error)) host.reset();
  }
  ~Window() {
    host.reset();
    engine.reset();
    window.reset();
  }
};

void BM_WindowedFrame(benchmark::State& state) {
  Window w;
  if (!w.host) {
    state.SkipWithError(("no window: " + w.error).c_str());
    return;
  }
  WindowedRun one;
  one.maxFrames = 1;
  one.paced = false;
  for (int i = 0; i < 30; ++i) w.host->Run(one);  // past the loading screen, everything uploaded
  for (auto _ : state) w.host->Run(one);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

const hb::bench::Budget kFrame("BM_WindowedFrame", 1e9 / 60);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::puts("no display: the windowed frame is not measured (run it under xvfb-run)");
    return 0;
  }
  return hb::bench::RunWithBudgets(argc, argv);
}
