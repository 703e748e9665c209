#include "app/WindowedGame.h"

#include <cstdio>
#include <cstdlib>

#include "app/GameSetup.h"
#include "app/GlWindow.h"
#include "app/WindowedHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// The one place that picks the host: the page's in the browser build.
#ifdef __EMSCRIPTEN__
#include "app/BrowserHost.h"
namespace hb {
using PlatformHost = BrowserHost;
}
#else
namespace hb {
using PlatformHost = WindowedHost;
}
#endif

namespace hb {

namespace {

// HOOFBEAT_SCREENSHOT=FILE: the windowed game saves its last frame there.
std::string ScreenshotPath() {
  // getenv gives null for an unset variable, and a std::string must not be built from null.
  const char* p = std::getenv("HOOFBEAT_SCREENSHOT");
  return p ? p : "";
}

int RunInWindow(const Settings& s, std::unique_ptr<GlWindow> window) {
  auto session = std::make_unique<WindowedSession>();
  session->window = std::move(window);
  EngineConfig config = s.engine;
  config.headless = false;
  session->engine = std::make_unique<Engine>(config);
  Engine& engine = *session->engine;
  ApplyServiceSettings(engine, s);
  auto host = std::make_unique<PlatformHost>(engine, *session->window);
  std::string error;
  if (!host->Init(error)) {
    Log::Error("Windowed host: " + error);
    return 1;
  }
  host->PresentLoading();
  session->host = std::move(host);
  if (!LoadFirstScene(engine, s)) return 1;
  WindowedRun run;
  if (s.frames) run.maxFrames = *s.frames;
  run.maxSeconds = s.seconds;
  run.screenshotPath = ScreenshotPath();
  return PlatformHost::Play(std::move(session), run);
}

}  // namespace

int RunWindowedGame(const Settings& s) {
  if (s.hasWindowCheck) {
    WindowSpec probe = s.window;
    probe.hidden = true;
    std::string why;
    if (PlatformHost::OpenWindow(probe, why)) return 0;
    std::fprintf(stderr, "hoofbeat: no window: %s\n", why.c_str());
    return 1;
  }
  std::string why;
  auto window = PlatformHost::OpenWindow(s.window, why);
  if (!window) {
    std::fprintf(stderr, "hoofbeat: no window (%s); running headless\n", why.c_str());
    return kNoWindow;
  }
  return RunInWindow(s, std::move(window));
}

}  // namespace hb

extern "C" hb::RunWindowedGameFn HbWindowedGameEntry() { return &hb::RunWindowedGame; }
