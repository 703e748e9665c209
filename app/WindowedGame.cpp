/*
 * Runs the windowed game from its settings to a process exit code. The exported entry hands out
 * the function that opens the window, which then passes control to the code that builds the engine
 * and its host, loads the first scene and runs the loop. The window comes before the engine, so
 * when it cannot be opened the caller can still run headless.
 */
#include "app/WindowedGame.h"

#include <cstdio>
#include <cstdlib>

#include "app/GameSetup.h"
#include "app/GlWindow.h"
#include "app/WindowedHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hb {

namespace {

// HOOFBEAT_SCREENSHOT=FILE: the windowed game saves its last frame there.
std::string ScreenshotPath() {
  // getenv gives null for an unset variable, and a std::string must not be built from null.
  const char* p = std::getenv("HOOFBEAT_SCREENSHOT");
  return p ? p : "";
}

int RunInWindow(const Settings& s, GlWindow& window) {
  EngineConfig config = s.engine;
  config.headless = false;
  Engine engine(config);
  ApplyServiceSettings(engine, s);
  // Declared after the engine and so destroyed before it: the host's destructor still uses the
  // engine.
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

int RunWindowedGame(const Settings& s) {
  if (s.hasWindowCheck) {
    WindowSpec probe = s.window;
    probe.hidden = true;
    std::string why;
    if (GlWindow::Open(probe, why)) return 0;
    std::fprintf(stderr, "hoofbeat: no window: %s\n", why.c_str());
    return 1;
  }
  std::string why;
  auto window = GlWindow::Open(s.window, why);
  if (!window) {
    std::fprintf(stderr, "hoofbeat: no window (%s); running headless\n", why.c_str());
    return kNoWindow;
  }
  return RunInWindow(s, *window);
}

}  // namespace hb

extern "C" hb::RunWindowedGameFn HbWindowedGameEntry() { return &hb::RunWindowedGame; }
