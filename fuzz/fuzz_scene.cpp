// Scene files: instantiate into a fresh headless engine, wake, run a few
// frames, tear down. A broken file must fail the load, never the game.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/json/ParseJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The strict reader, as the game reads scene files.
  const auto parsed = hb::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;
  const hb::Json& doc = *parsed;

  hb::EngineConfig cfg;
  cfg.contentDir = HB_CONTENT_DIR;  // prefabs and clips a scene refers to
  cfg.headless = true;
  cfg.echoLog = false;
  hb::Engine engine(std::move(cfg));
  std::string error;
  if (!hb::SceneLoader::Instantiate(engine, doc, "fuzz.json", error)) return 0;
  hb::SceneLoader::Wake(engine);
  double now = 0;
  for (int i = 0; i < 4; ++i) {
    now += 1.0 / 60.0;
    engine.Frame(1.0 / 60.0, now);
  }
  engine.Shutdown();
  return 0;
}
