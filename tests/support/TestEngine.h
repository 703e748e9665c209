// A headless engine for unit tests: scenes from JSON text, frames on a
// virtual clock.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace hb::test {

inline EngineConfig TestConfig(std::string dataDir = "") {
  EngineConfig c;
  c.contentDir = HB_CONTENT_DIR;
  c.dataDir = std::move(dataDir);
  c.headless = true;
  c.echoLog = false;
  return c;
}

class TestEngine {
 public:
  explicit TestEngine(EngineConfig cfg = TestConfig()) : engine_(std::make_unique<Engine>(std::move(cfg))) {}

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  Log& log() { return engine_->log(); }

  // Loads a scene document given as JSON text, as a scene load would.
  bool Load(const std::string& json, std::string* error = nullptr) {
    std::string err;
    Json doc = Json::parse(json);
    bool ok = SceneLoader::Instantiate(*engine_, doc, "test.json", err);
    if (ok) {
      engine_->world().UnloadSceneObjects();
      SceneLoader::Wake(*engine_);
    }
    if (error) *error = err;
    return ok;
  }

  void Frame(double dt = 1.0 / 60.0) {
    now_ += dt;
    engine_->Frame(dt, now_);
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  // Runs frames until `seconds` of host time have passed.
  void RunSeconds(double seconds, double dt = 1.0 / 60.0) {
    double end = now_ + seconds - 1e-9;
    while (now_ < end) Frame(dt);
  }
  double now() const { return now_; }

  GameObject* Find(std::string_view path) { return engine_->world().Find(path); }
  template <class T>
  T* Get(std::string_view path) {
    GameObject* go = Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

 private:
  std::unique_ptr<Engine> engine_;
  double now_ = 0;
};

}  // namespace hb::test
