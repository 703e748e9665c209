// Shared body of the configuration-document targets: a live services object
// with no domain (start-up asks no server), the fuzzed text applied to its
// manager, then a few frames so what the document switched on runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

template <class Manager, class Apply>
int FuzzServiceDocument(const char* scene, const uint8_t* data, size_t size, Apply apply) {
  hb::EngineConfig cfg;
  cfg.contentDir = HB_CONTENT_DIR;
  cfg.headless = true;
  cfg.echoLog = false;
  hb::Engine engine(std::move(cfg));
  std::string error;
  if (!hb::SceneLoader::Instantiate(engine, hb::Json::parse(scene), "fuzz.json", error)) __builtin_trap();
  hb::SceneLoader::Wake(engine);
  double now = 1.0 / 60.0;
  engine.Frame(1.0 / 60.0, now);

  hb::GameObject* go = engine.world().Find("/OrtoServices");
  Manager* manager = go ? go->GetComponent<Manager>() : nullptr;
  if (!manager) __builtin_trap();
  apply(std::string(reinterpret_cast<const char*>(data), size), *manager);
  for (int i = 0; i < 3; ++i) {
    now += 1.0 / 60.0;
    engine.Frame(1.0 / 60.0, now);
  }
  engine.Shutdown();
  return 0;
}
