// The running engine: time, log, application, assets, the world of scene
// objects and the services the hosts plug in. Code reaches it through what it
// holds (a component's engine(), a service's owner); only the static facades
// read the running one (engine/core/RunningEngine.h).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Asset.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace hb {

class World;

class Engine;

// The order in which services join a new engine; their frame hooks run in it
// too. Each service may use the ones before it. These are the engine's own
// keys; a layer above picks keys of its own from kEngineEnd on.
struct ServiceOrder {
  static constexpr int kPrefs = 100;
  static constexpr int kInput = 200;
  static constexpr int kPhysics = 300;
  static constexpr int kUi = 400;
  static constexpr int kGui = 500;
  static constexpr int kAudio = 600;
  static constexpr int kRender = 700;
  static constexpr int kEngineEnd = 1000;
};

// Services a new engine gets, added by the modules' registrations; every
// engine gets all of them, by order key (equal keys in the order added).
class ServiceRegistry {
 public:
  using Installer = void (*)(Engine&);
  static void Add(int order, Installer install);
  static void InstallAll(Engine& engine);
};

class Engine {
 public:
  explicit Engine(EngineConfig cfg);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Makes this the engine the static facades read (each frame does).
  void MakeCurrent();

  const EngineConfig& config() const { return cfg_; }
  TimeState& time() { return time_; }
  Log& log() { return log_; }
  Assets& assets() { return assets_; }
  Application& app() { return app_; }
  World& world() { return *world_; }
  SceneManager& scenes() { return scenes_; }

  // Services by type. The engine owns them; hooks are called in the order added.
  template <class T>
  T* Get() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  T& Provide(std::shared_ptr<T> service) {
    T& ref = *service;
    services_[std::type_index(typeid(T))] = std::shared_ptr<void>(service, service.get());
    serviceOrder_.push_back(std::shared_ptr<void>(service, service.get()));
    if constexpr (std::is_base_of_v<FrameHooks, T>) hooks_.push_back(service.get());
    return ref;
  }

  // One whole frame, with `unscaledDt` seconds since the last one and the
  // host's real clock reading.
  void Frame(double unscaledDt, double realNow);
  void Shutdown();  // application-quit callbacks, once

 private:
  EngineConfig cfg_;
  TimeState time_;
  Log log_;
  Assets assets_;
  Application app_;
  std::unique_ptr<World> world_;
  SceneManager scenes_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;
  std::vector<FrameHooks*> hooks_;
  Engine* previous_ = nullptr;
  bool shutDown_ = false;
};

}  // namespace hb
