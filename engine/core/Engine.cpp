#include "engine/core/Engine.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/RunningEngine.h"
#include "engine/core/World.h"

namespace hb {

namespace {
std::vector<std::pair<int, ServiceRegistry::Installer>>& Installers() {
  static std::vector<std::pair<int, ServiceRegistry::Installer>> list;
  return list;
}

Engine*& CurrentSlot() {
  static Engine* current = nullptr;
  return current;
}
}  // namespace

void ServiceRegistry::Add(int order, Installer install) { Installers().emplace_back(order, install); }

void ServiceRegistry::InstallAll(Engine& engine) {
  auto list = Installers();
  std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, install] : list) install(engine);
}

Engine* RunningEngine() { return CurrentSlot(); }

void Engine::MakeCurrent() { CurrentSlot() = this; }

Engine::Engine(EngineConfig cfg) : cfg_(std::move(cfg)), assets_(cfg_.contentDir), app_(cfg_), scenes_(*this) {
  // Must be read before MakeCurrent overwrites the slot; the destructor puts this engine back.
  previous_ = CurrentSlot();
  MakeCurrent();
  log_.SetEcho(cfg_.echoLog);
  if (!cfg_.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(cfg_.dataDir, ec);
    log_.OpenFile(cfg_.dataDir + "/hoofbeat.log");
  }
  world_ = std::make_unique<World>(*this);
  ServiceRegistry::InstallAll(*this);
}

Engine::~Engine() {
  MakeCurrent();
  world_.reset();
  hooks_.clear();
  // Services go in reverse order of arrival: later ones may use earlier ones.
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  services_.clear();
  CurrentSlot() = previous_ == this ? nullptr : previous_;
}

void Engine::Frame(double unscaledDt, double realNow) {
  MakeCurrent();
  TimeState& t = time_;
  double udt = std::max(0.0, unscaledDt);
  t.frameCount += 1;
  t.unscaledDeltaTime = udt;
  t.unscaledTime += udt;
  t.realtimeSinceStartup = realNow;
  // The clamp comes before the scale: with a maximum of 0.1 and a scale of 2, a 0.5 s hitch moves
  // game time by 0.2 s.
  t.deltaTime = std::min(udt, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;

  for (FrameHooks* h : hooks_) h->FrameBegin();

  world_->RunPendingStarts();

  // Fixed steps catch up with scaled time; none run while time scale is 0.
  t.accumulator += t.deltaTime;
  // With a step of 0.02, an accumulator of 0.05 runs two steps and carries 0.01 over. The 1e-9
  // keeps rounding error from delaying a step that is due.
  while (t.accumulator + 1e-9 >= t.fixedDeltaTime && t.timeScale > 0) {
    t.accumulator -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    world_->RunFixedUpdate();
    for (FrameHooks* h : hooks_) h->FixedStep();
    t.inFixedStep = false;
  }

  world_->RunUpdate();
  world_->scheduler().Tick();
  world_->RunLateUpdate();
  world_->RunOnGUI();
  world_->ProcessDestroys();
  scenes_.ApplyPending();

  for (FrameHooks* h : hooks_) h->FrameEnd();
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  MakeCurrent();
  world_->ApplicationQuit();
}

}  // namespace hb
