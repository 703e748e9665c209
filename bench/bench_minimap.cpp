// The mission HUD's way-finding per frame: a minimap with 300 markers (the
// shipped scene has about 50) placing their icons, turned with the player's
// heading, and the objective and threat pointers that pick from them and
// stand at the screen edge.
//
// Budgets:
// - heap allocations per frame in steady state: 0 (counted with replaced
//   global operator new; checked on every run, --smoke included);
// - BM_MinimapHudFrame at most 60 µs for the three components' work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "AllocationCounter.h"
#include "Budget.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/kit/minimap/Minimap.h"
#include "engine/kit/minimap/MinimapPointer.h"
#include "support/TestEngine.h"

using hb::bench::gAllocations;

namespace {

using namespace hb;

constexpr int kMarkers = 300;
// The radar reaches 61.5 units: no marker of the 9-unit grid lies on the rim
// itself, where rounding would show and hide its icon by turns (a real
// change of the map, and one that allocates in the engine).

std::string Scene() {
  std::string marked, icons;
  for (int i = 0; i < kMarkers; ++i) {
    const std::string n = std::to_string(i);
    const float x = static_cast<float>((i % 20) * 9 - 90), z = static_cast<float>((i / 20) * 9 - 60);
    // Every third a wolf (shown in range only), every seventh an objective.
    std::string kind = i % 3 == 0 ? R"(, "threat": true, "clampToRim": false)" : "";
    if (i % 7 == 0) kind += R"(, "objective": true, "objectiveOrder": )" + std::to_string(i % 2);
    marked += R"(,{"name": "M)" + n + R"(", "transform": {"position": [)" + std::to_string(x) + ", 0, " +
              std::to_string(z) + R"(]}, "components": [{"type": "MinimapMarker", "fields": {"icon": "/Canvas/Map/I)" +
              n + "\"" + kind + "}}]}";
    icons += std::string(i ? "," : "") + R"({"name": "I)" + n + R"(", "components": [{"type": "Image"}]})";
  }
  auto pointer = [](const char* name, const char* pick) {
    const std::string p = std::string("/Canvas/") + name;
    return R"({"name": ")" + std::string(name) + R"(", "components": [{"type": "MinimapPointer", "fields": {
      "map": "/Canvas/Map#Minimap", "camera": "/Cam#Camera", "pointer": ")" +
           p + R"(/Pointer",
      "arrow": ")" +
           p + R"(/Pointer/Tip", "pick": ")" + pick + R"(", "range": 30, "showOnScreen": true}}],
      "children": [{"name": "Pointer", "children": [{"name": "Tip"}]}]})";
  };
  return R"({"objects": [
    {"name": "Player", "transform": {"rotation": [0, 30, 0]}},
    {"name": "Cam", "transform": {"position": [0, 3, -6], "rotation": [10, 30, 0]},
     "components": [{"type": "Camera"}]})" +
         marked + R"(,
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Map", "components": [{"type": "Minimap", "fields": {"player": "/Player", "radarDistances": [61.5],
        "mapRadius": 88, "rotateWithPlayer": true, "north": "/Canvas/Map/North"}}],
       "children": [)" +
         icons + R"(, {"name": "North"}]},
      )" +
         pointer("Goal", "Objective") + "," + pointer("Warn", "Threat") + "]}]}";
}

struct Rig {
  test::TestEngine t;
  Minimap* map = nullptr;
  MinimapPointer* goal = nullptr;
  MinimapPointer* warn = nullptr;
  Transform* player = nullptr;
  float yaw = 0;
  Rig() {
    std::string err;
    if (!t.Load(Scene(), &err)) std::fprintf(stderr, "bench_minimap: %s\n", err.c_str());
    t.Frames(2);
    map = t.Get<Minimap>("/Canvas/Map");
    goal = t.Get<MinimapPointer>("/Canvas/Goal");
    warn = t.Get<MinimapPointer>("/Canvas/Warn");
    player = t.Find("/Player")->transform();
  }
  // What the HUD does in one frame, the player turning a little each time.
  void Frame() {
    yaw += 1.5f;
    player->SetEulerAngles({0, yaw, 0});
    map->LateUpdate();
    goal->LateUpdate();
    warn->LateUpdate();
  }
};

void BM_MinimapHudFrame(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) rig.Frame();
  state.counters["markers"] = static_cast<double>(rig.map->trackedCount());
}
BENCHMARK(BM_MinimapHudFrame);
hb::bench::Budget budgetFrame("BM_MinimapHudFrame", 60000);

bool AllocationBudget() {
  Rig rig;
  const long long allocations = hb::bench::CountAllocations(10, 1000, [&] { rig.Frame(); });
  // The pointers must be working for the count to mean anything.
  const bool working = rig.map->trackedCount() == kMarkers && rig.goal->target() && rig.warn->target();
  return hb::bench::ReportNoAllocations("minimap HUD heap allocations", "frame", allocations, 1000, working,
                                        "the map or a pointer had nothing to show");
}

}  // namespace

int main(int argc, char** argv) { return hb::bench::RunWithAllocationBudgets(argc, argv, AllocationBudget); }
