// The gameplay camera's physics step, as the controller drives it: one
// unchanged state request plus the camera's placement with its eight
// blocking rays, in a level of 200 boxes with a wall behind the camera so
// that the rays hit.
//
// Budgets:
// - heap allocations per step in steady state: 0 (counted with replaced
//   global operator new; checked on every run, --smoke included, since the
//   count does not depend on the machine);
// - BM_CameraStep at most 40 µs (measured about 8 µs on a loaded machine;
//   the eight ray casts dominate).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "Budget.h"
#include "character/TPCamera.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

// Heap allocations are counted to show that the hot paths allocate nothing.
using hb::bench::gAllocations;

namespace {

using namespace hb;

std::string LevelScene() {
  std::string boxes;
  for (int i = 0; i < 200; ++i) {
    float x = static_cast<float>((i % 20) * 6 - 57), z = static_cast<float>((i / 20) * 6 + 8);
    boxes += R"(,{"name": "Box", "layer": 8, "transform": {"position": [)" + std::to_string(x) + ", 1, " +
             std::to_string(z) + R"(]}, "components": [{"type": "BoxCollider"}]})";
  }
  return R"({"objects": [
    {"name": "Horse", "transform": {"position": [0, 0, 0]}},
    {"name": "Wall", "layer": 8, "transform": {"position": [0, 1, -0.85]},
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 20, 0.1]}}]},
    {"name": "Cam", "components": [
      {"type": "Camera"},
      {"type": "TPCamera", "fields": {"target": "/Horse", "cullingLayer": 256,
                                      "CameraStateList": "data/TPCameraListData.json"}}]})" +
         boxes + "]}";
}

// A level with the camera settled on its target.
struct Rig {
  test::TestEngine t;
  TPCamera* cam = nullptr;
  Rig() {
    std::string err;
    if (!t.Load(LevelScene(), &err)) {
      std::fprintf(stderr, "bench_camera: scene failed to load: %s\n", err.c_str());
      std::exit(1);
    }
    cam = t.Get<TPCamera>("/Cam");
    t.Frames(100, 0.02);
  }
  void Step() {
    cam->ChangeState("Default", true);  // what the controller asks every step
    cam->FixedUpdate();
  }
};

void BM_CameraStep(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.Step();
    benchmark::DoNotOptimize(rig.cam->distance);
  }
}
BENCHMARK(BM_CameraStep);
hb::bench::Budget budgetStep("BM_CameraStep", 40000);

// Allocations of 1000 steady steps; the rays must hit for the count to mean anything.
bool AllocationBudget() {
  Rig rig;
  const long long allocations = hb::bench::CountAllocations(10, 1000, [&] { rig.Step(); });
  const bool blocked = rig.cam->distance < rig.cam->currentState.defaultDistance - 0.1f;
  return hb::bench::ReportNoAllocations("camera step heap allocations", "step", allocations, 1000, blocked,
                                        "the wall did not block the camera");
}

}  // namespace

int main(int argc, char** argv) { return hb::bench::RunWithAllocationBudgets(argc, argv, AllocationBudget); }
