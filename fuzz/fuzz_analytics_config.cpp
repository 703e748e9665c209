// The analytics configuration document, as read from the packaged file or a server
// answer, applied to a live analytics manager.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "services/OrtoAnalyticsServerController.h"
#include "services/OrtoAnalyticsManager.h"
#include "services/OrtoServices.h"

namespace {
// No domain: the manager's start-up asks no server.
constexpr const char* kScene =
    R"({"objects":[{"name":"OrtoServices","components":[{"type":"OrtoLogsManager"},)"
    R"({"type":"OrtoAnalyticsManager"}]}]})";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hb::EngineConfig cfg;
  cfg.contentDir = HB_CONTENT_DIR;
  cfg.headless = true;
  cfg.echoLog = false;
  hb::Engine engine(std::move(cfg));
  std::string error;
  if (!hb::SceneLoader::Instantiate(engine, hb::Json::parse(kScene), "fuzz.json", error)) __builtin_trap();
  hb::SceneLoader::Wake(engine);
  double now = 1.0 / 60.0;
  engine.Frame(1.0 / 60.0, now);

  hb::GameObject* go = engine.world().Find("/OrtoServices");
  hb::OrtoAnalyticsManager* manager = go ? go->GetComponent<hb::OrtoAnalyticsManager>() : nullptr;
  if (!manager) __builtin_trap();
  const std::string text(reinterpret_cast<const char*>(data), size);
  hb::OrtoAnalyticsServerController::Instance().populateOrtoAnalyticsParamsFromFile(text, *manager);
  for (int i = 0; i < 3; ++i) {
    now += 1.0 / 60.0;
    engine.Frame(1.0 / 60.0, now);
  }
  engine.Shutdown();
  return 0;
}
