#include "app/Game.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/ScenarioRunner.h"

namespace hb {

namespace {

EngineConfig ConfigFrom(const Settings& s) {
  EngineConfig c;
  c.contentDir = s.contentDir;
  c.sceneDirs = s.scenes;
  c.dataDir = s.dataDir;
  c.platform = s.platform;
  c.appId = s.appId;
  if (!s.appVersion.empty()) c.appVersion = s.appVersion;
  c.headless = s.headless;
  return c;
}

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
  Engine engine(ConfigFrom(s));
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

}  // namespace

int RunGame(const Settings& s) {
  if (s.hasWindowCheck) return 1;  // no windowed host in this build yet
  return RunHeadless(s);
}

}  // namespace hb
