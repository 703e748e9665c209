// Start-up offline: a fresh engine, the mission scene read, built and woken,
// and its first frame. Budgets:
// - the shipped scene at most 250 ms to its first frame;
// - a scene with eight times its level content costs at most 2× as much per
//   object as the shipped one (loading must not grow faster than the scene).
// Times are per object, so the two compare directly; a few whole start-ups
// per repetition, as each one builds the scene from scratch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Budget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "services/OrtoServiceSettings.h"

namespace {

using namespace hb;

const std::string kShipped = std::string(HB_CONTENT_DIR) + "/scenes/GamePlay.json";

int CountObjects(const Json& rec) {
  int n = 1;
  if (rec.contains("children"))
    for (const Json& c : rec["children"]) n += CountObjects(c);
  return n;
}

// The shipped scene with its level content (everything but the one-of-a-kind
// objects: services, terrain, player, camera, scripts, interface) seven more
// times over.
const std::string& EightfoldScene() {
  static const std::string path = [] {
    std::string err;
    Json doc = *SceneLoader::ReadJsonFile(kShipped, err);
    const std::set<std::string> single = {"Sound", "OrtoServices", "Sun", "Terrain", "Player",
                                          "TPCamera", "Scripts", "Canvas"};
    Json copies = Json::array();
    for (int k = 1; k < 8; ++k)
      for (const Json& rec : doc["objects"])
        if (!single.count(rec.value("name", ""))) {
          Json c = rec;
          c["name"] = rec.value("name", "") + "_" + std::to_string(k);
          copies.push_back(std::move(c));
        }
    for (Json& c : copies) doc["objects"].push_back(std::move(c));
    std::string out = (std::filesystem::temp_directory_path() / ("hb-bench-8x-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(out) << doc.dump();
    return out;
  }();
  return path;
}

int ObjectsIn(const std::string& path) {
  std::string err;
  Json doc = *SceneLoader::ReadJsonFile(path, err);
  int n = 0;
  for (const Json& rec : doc["objects"]) n += CountObjects(rec);
  return n;
}

EngineConfig Offline() {
  EngineConfig c;
  c.contentDir = HB_CONTENT_DIR;
  c.headless = true;
  c.echoLog = false;
  return c;
}

void StartUp(benchmark::State& state, const std::string& scene, bool perObject) {
  const int objects = ObjectsIn(scene);
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    {
      Engine engine(Offline());
      OrtoServiceSettings::Of(engine).domain = DomainName::NONE;  // no configuration server
      std::string err;
      if (!SceneLoader::LoadAdditive(engine, scene, err)) {
        state.SkipWithError(err.c_str());
        return;
      }
      engine.Frame(1.0 / 60.0, 1.0 / 60.0);
      auto end = std::chrono::steady_clock::now();
      double seconds = std::chrono::duration<double>(end - begin).count();
      state.SetIterationTime(perObject ? seconds / objects : seconds);
      engine.Shutdown();
    }
  }
  state.counters["objects"] = objects;
}

void BM_StartupToFirstFrame(benchmark::State& state) { StartUp(state, kShipped, false); }
void BM_StartupPerObject_Shipped(benchmark::State& state) { StartUp(state, kShipped, true); }
void BM_StartupPerObject_Eightfold(benchmark::State& state) { StartUp(state, EightfoldScene(), true); }

BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupPerObject_Shipped)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartupPerObject_Eightfold)->UseManualTime()->Iterations(2)->Unit(benchmark::kMicrosecond);

const hb::bench::Budget kFirstFrame("BM_StartupToFirstFrame", 250e6);
const hb::bench::RelativeBudget kGrowth("BM_StartupPerObject_Eightfold", "BM_StartupPerObject_Shipped", 2.0);

}  // namespace

HB_BENCH_MAIN()
