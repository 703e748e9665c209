#include "app/Game.h"

#include <cstdio>
#include <optional>

#include "app/GameSetup.h"
#include "app/WindowedModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/ScenarioRunner.h"
#include "engine/prefs/DataDirLock.h"

namespace hb {

namespace {

int RunHeadless(const Settings& s) {
  EngineConfig config = s.engine;
  config.headless = true;  // also for scenarios started with a display around
  Engine engine(config);
  ApplyServiceSettings(engine, s);
  HeadlessHost host(engine, s.frameDt);
  if (!s.script.empty()) {
    // With a script, a scene is loaded only if one was named; an empty name does not bring in the
    // build order here.
    if (!s.scene.empty() && !LoadFirstScene(engine, s)) return 1;
    ScenarioRunner runner(engine, host);
    int rc = runner.RunFile(s.script);
    engine.Shutdown();
    runner.PrintVerdict();  // last, after whatever quitting logs
    return rc;
  }
  if (!LoadFirstScene(engine, s)) return 1;
  // An unset frame count goes on as nullopt, distinct from zero.
  host.Run(s.frames ? std::optional<int64_t>(*s.frames) : std::nullopt, s.seconds);
  engine.Shutdown();
  return 0;
}

}  // namespace

int RunGame(const Settings& s) {
  // The game's modules, as the build lists them, before any engine starts.
  RegisterLinkedModules();
  if (s.hasWindowCheck) {
    std::string why;
    RunWindowedGameFn windowed = LoadWindowedGame(why);
    if (windowed) return windowed(s);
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
  RunWindowedGameFn windowed = LoadWindowedGame(why);
  if (!windowed) {
    std::fprintf(stderr, "hoofbeat: no window (%s); running headless\n", why.c_str());
    return RunHeadless(s);
  }
  int rc = windowed(s);
  return rc == kNoWindow ? RunHeadless(s) : rc;
}

}  // namespace hb
