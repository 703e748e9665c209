#include "app/Game.h"

#include <cstdio>
#include <cstdlib>

#include "app/GlWindow.h"
#include "app/WindowedHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/ScenarioRunner.h"
#include "engine/prefs/DataDirLock.h"
#include "services/OrtoServiceSettings.h"

namespace hb {

namespace {

// Deployment settings of the publisher services, before any scene wakes them.
void ApplyServiceSettings(Engine& engine, const Settings& s) { OrtoServiceSettings::Of(engine) = s.services; }

// The scene to start with: the one asked for, else the first of the build order.
bool LoadFirstScene(Engine& engine, const Settings& s) {
  std::string name = s.scene;
  if (name.empty()) {
    const auto& order = engine.scenes().buildOrder();
    if (order.empty()) {
      Log::Error("No scene to start: content/scenes/build.json lists none");
      return false;
    }
    name = order.front();
  }
  std::string error;
  if (!engine.scenes().LoadNow(name, error)) {
    Log::Error(error);
    return false;
  }
  return true;
}

int RunHeadless(const Settings& s) {
  EngineConfig config = s.engine;
  config.headless = true;  // also for scenarios started with a display around
  Engine engine(config);
  ApplyServiceSettings(engine, s);
  HeadlessHost host(engine, s.frameDt);
  if (!s.script.empty()) {
    if (!s.scene.empty() && !LoadFirstScene(engine, s)) return 1;
    ScenarioRunner runner(engine, host);
    int rc = runner.RunFile(s.script);
    engine.Shutdown();
    return rc;
  }
  if (!LoadFirstScene(engine, s)) return 1;
  host.Run(s.frames ? std::optional<int64_t>(*s.frames) : std::nullopt, s.seconds);
  engine.Shutdown();
  return 0;
}

// HOOFBEAT_SCREENSHOT=FILE: the windowed game saves its last frame there.
std::string ScreenshotPath() {
  const char* p = std::getenv("HOOFBEAT_SCREENSHOT");
  return p ? p : "";
}

int RunWindowed(const Settings& s, GlWindow& window) {
  EngineConfig config = s.engine;
  config.headless = false;
  Engine engine(config);
  ApplyServiceSettings(engine, s);
  WindowedHost host(engine, window);
  std::string error;
  if (!host.Init(error)) {
    Log::Error("Windowed host: " + error);
    return 1;
  }
  host.PresentLoading();
  if (!LoadFirstScene(engine, s)) return 1;
  WindowedRun run;
  if (s.frames) run.maxFrames = *s.frames;
  run.maxSeconds = s.seconds;
  run.screenshotPath = ScreenshotPath();
  host.Run(run);
  engine.Shutdown();
  return 0;
}

}  // namespace

int RunGame(const Settings& s) {
  if (s.hasWindowCheck) {
    WindowSpec probe = s.window;
    probe.hidden = true;
    std::string why;
    if (GlWindow::Open(probe, why)) return 0;
    std::fprintf(stderr, "hoofbeat: no window: %s\n", why.c_str());
    return 1;
  }
  // Taken before the engine writes anything there; held until the game ends.
  std::optional<DataDirLock> lock;
  if (!s.engine.dataDir.empty()) {
    std::string why;
    lock = DataDirLock::Acquire(s.engine.dataDir, why);
    if (!lock) {
      std::fprintf(stderr, "hoofbeat: %s; exiting\n", why.c_str());
      return 1;
    }
  }
  // Scenarios always run on the virtual clock.
  if (s.engine.headless || !s.script.empty()) return RunHeadless(s);
  std::string why;
  auto window = GlWindow::Open(s.window, why);
  if (!window) {
    std::fprintf(stderr, "hoofbeat: no window (%s); running headless\n", why.c_str());
    return RunHeadless(s);
  }
  return RunWindowed(s, *window);
}

}  // namespace hb
