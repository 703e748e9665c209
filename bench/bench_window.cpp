// The windowed frame of the mission scene at 1280 × 720: the engine's frame,
// the scene drawn, the interface painted and the buffers swapped, with no
// pacing. Budget: at most 16.7 ms (60 frames per second) on the software
// rasteriser of a virtual display; the scene in at most 24 draw calls, with
// no heap allocation per frame. BM_SceneDraw is the 3D scene alone, drawn
// and waited for (glFinish), with its draw calls, the instances they draw,
// what was culled and the renderer's own heap allocations per frame (none
// once it has grown). cpu_ms is the process's CPU time per frame, the
// rasteriser's threads included. Without a display
// there is nothing to measure: `scripts/run-benchmarks` runs this under
// xvfb-run when it can.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "AllocationCounter.h"
#include "Budget.h"
#include <sys/resource.h>

#include <epoxy/gl.h>

#include "app/GlRenderer.h"
#include "app/GlWindow.h"
#include "app/TextureCache.h"
#include "app/WindowedHost.h"
#include "engine/core/Engine.h"
#include "services/OrtoServiceSettings.h"

namespace {

using namespace hb;

// CPU time of the whole process, every thread: the software rasteriser's
// workers included, so a loaded machine stretches it less than the wall clock.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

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
  // One unpaced frame per run, past the loading screen with everything
  // uploaded; with no window the benchmark is skipped.
  bool WarmUp(benchmark::State& state, WindowedRun& one) {
    if (!host) {
      state.SkipWithError(("no window: " + error).c_str());
      return false;
    }
    one.maxFrames = 1;
    one.paced = false;
    for (int i = 0; i < 30; ++i) host->Run(one);
    return true;
  }
  ~Window() {
    host.reset();
    engine.reset();
    window.reset();
  }
};

void BM_WindowedFrame(benchmark::State& state) {
  Window w;
  WindowedRun one;
  if (!w.WarmUp(state, one)) return;
  const double cpu = ProcessCpuSeconds();
  for (auto _ : state) w.host->Run(one);
  state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpu) * 1e3 / static_cast<double>(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the last BM_SceneDraw saw, for the verdicts that are counts, not times.
double gDraws = -1, gAllocationsPerFrame = -1;
// One per mesh and picture in view (17 in the mission's opening view: models, primitives, the yard's and road's
// pictures), the terrain's runs, the sky, and the sun's casters one per mesh; room for the wolves coming into view.
// 48 when every material of a model was a draw of its own, 177 before batching. Of the 17, six are pictured
// ground pieces: the road, the pond, the cottage's floor and the stable's three strips. One picture for them all
// would join only the stable's strips (one mesh), two draws fewer: the others are meshes of their own.
constexpr double kMaxDraws = 24;

void BM_SceneDraw(benchmark::State& state) {
  Window w;
  WindowedRun one;
  if (!w.WarmUp(state, one)) return;
  TextureCache textures;
  GlRenderer renderer(textures);
  std::string error;
  if (!renderer.Init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) {  // uploads, and the driver compiles its shader variants
    renderer.Draw(*w.engine, {1280, 720});
    glFinish();
  }
  const double cpu = ProcessCpuSeconds();
  const long long allocations = bench::gAllocations.load();
  for (auto _ : state) {
    renderer.Draw(*w.engine, {1280, 720});
    glFinish();
  }
  state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpu) * 1e3 / static_cast<double>(state.iterations());
  // Ours: the driver allocates with malloc, which is not counted (its shader
  // compiler does use new, hence the warm-up).
  state.counters["allocs"] =
      static_cast<double>(bench::gAllocations.load() - allocations) / static_cast<double>(state.iterations());
  state.counters["draws"] = gDraws = static_cast<double>(renderer.drawnLastFrame());
  gAllocationsPerFrame = state.counters["allocs"];
  state.counters["culled"] = static_cast<double>(renderer.culledLastFrame());
  state.counters["instances"] = static_cast<double>(renderer.instancesLastFrame());
}
BENCHMARK(BM_SceneDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

const hb::bench::Budget kFrame("BM_WindowedFrame", 1e9 / 60);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::puts("no display: the windowed frame is not measured (run it under xvfb-run)");
    return 0;
  }
  const int rc = hb::bench::RunWithBudgets(argc, argv);
  bool smoke = false;
  for (int i = 1; i < argc; ++i) smoke = smoke || std::string(argv[i]) == "--smoke";
  if (smoke || gDraws < 0) return rc;
  // A rare allocation is the driver compiling a shader variant late; one per frame would be ours.
  const bool drawsOk = gDraws <= kMaxDraws, allocationsOk = gAllocationsPerFrame < 0.1;
  std::printf("budget %-48s %12.0f       limit %12.0f       %s\n", "mission scene draw calls", gDraws, kMaxDraws,
              drawsOk ? "ok" : "OVER");
  std::printf("budget %-48s %12.3f /frame limit %12.1f /frame %s\n", "scene draw heap allocations",
              gAllocationsPerFrame, 0.1, allocationsOk ? "ok" : "OVER");
  return drawsOk && allocationsOk ? rc : 1;
}
