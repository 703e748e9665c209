// Per-frame world components: the footstep ground check on a terrain and on
// a mesh of sub-meshes, a footstep with its one-shot, a traffic light's
// frame, the first-person walker's frame and the stopwatch's frame.
//
// Budgets:
// - heap allocations per call in steady state: 0 for each of them (counted
//   with replaced global operator new; checked on every run, --smoke
//   included, since the count does not depend on the machine);
// - BM_FootstepGroundTerrain and BM_FootstepGroundMesh at most 20 µs (one
//   ray cast and a splat or sub-mesh lookup: about 0.3 µs here);
// - BM_SignalFrame, BM_StopwatchFrame at most 2 µs (about 0.01 and 0.1 µs);
//   BM_WalkerFrame at most 20 µs (one ray: about 0.3 µs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "AllocationCounter.h"
#include "Budget.h"
#include "character/SimpleFirstPersonController.h"
#include "character/SmartFootstepSystem.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "gameplay/FTimer.h"
#include "gameplay/SignalController.h"
#include "support/TestEngine.h"

using hb::bench::gAllocations;

namespace {

using namespace hb;

// One scene serves every benchmark and allocation check here. The paths, positions and start
// values in it are relied on by Rig and by the conditions in AllocationBudgets, so change them
// together.
std::string Scene() {
  std::string splat;
  // Four layer weights for each of the 64 × 64 cells. Every third cell favours the first texture
  // (0.7), the others the second (0.5); both textures belong to the "grass" ground type, so either
  // result has step sounds.
  for (int i = 0; i < 64 * 64; ++i) splat += std::string(i ? ", " : "") + (i % 3 ? "0.2, 0.5, 0.3, 0" : "0.7, 0.1, 0.1, 0.1");
  // The deck is two quads with a material each: x 100 to 104 is boards, 104 to 108 straw. Only the
  // straw texture is listed under a ground type, so a check on the deck has to tell the sub-meshes
  // apart to find its sounds. It starts at x 100, clear of the 64-unit terrain.
  return R"({"objects": [
    {"name": "Ground", "components": [{"type": "Terrain", "fields": {"terrainData": {"size": [64, 10, 64],
      "splatPrototypes": ["textures/ground_grass.png", "textures/ground_meadow.png", "textures/ground_dirt.png",
                          "textures/ground_rock.png"],
      "alphamapWidth": 64, "alphamapHeight": 64, "alphamaps": [)" + splat + R"(]}}}, {"type": "TerrainCollider"}]},
    {"name": "Deck", "components": [
      {"type": "MeshRenderer", "fields": {"mesh": {"vertices": [[100, 0, 0], [100, 0, 4], [104, 0, 4], [104, 0, 0],
          [108, 0, 4], [108, 0, 0]], "submeshes": [[0, 1, 2, 0, 2, 3], [3, 2, 4, 3, 4, 5]]},
        "materials": [{"mainTexture": "textures/ground_boards.png"}, {"mainTexture": "textures/ground_straw.png"}]}},
      {"type": "MeshCollider"}]},
    {"name": "Walker", "transform": {"position": [10, 0, 10]}, "components": [
      {"type": "AudioSource", "fields": {"playOnAwake": false}},
      {"type": "SmartFootstepSystem", "fields": {"footstepAudio": "/Walker", "groundTypes": [
        {"name": "grass", "textures": ["textures/ground_grass.png", "textures/ground_meadow.png"],
         "sounds": ["audio/step_grass_1.wav", "audio/step_grass_2.wav"]},
        {"name": "boards", "textures": ["textures/ground_straw.png"], "sounds": ["audio/step_boards_1.wav"]}]}}]},
    {"name": "Strider", "transform": {"position": [20, 1, 20]}, "components": [
      {"type": "CapsuleCollider", "fields": {"height": 2}},
      {"type": "SimpleFirstPersonController", "fields": {"movementSpeed": 0}}]},
    {"name": "Red"}, {"name": "Light", "components": [
      {"type": "MeshRenderer", "fields": {"mesh": "cube"}},
      {"type": "SignalController", "fields": {"redMat": "/Light", "yellowMat": "/Light", "greenMat": "/Light",
        "redLightTime": 0.05, "yellowLightTime": 0.05, "greenLightTime": 0.05}}]},
    {"name": "Label", "components": [{"type": "Text"}]},
    {"name": "Clock", "components": [{"type": "FTimer", "fields": {"timeText": "/Label", "canCountdown": true,
                                                                     "time": 3000}}]}
  ]})";
}

// Owns the engine and keeps plain pointers to the components under test. They belong to the loaded
// scene, so they must not be used after the rig is gone.
struct Rig {
  test::TestEngine t;
  SmartFootstepSystem* steps = nullptr;
  SimpleFirstPersonController* walker = nullptr;
  SignalController* signal = nullptr;
  FTimer* clock = nullptr;
  Rig() {
    std::string err;
    // Without the scene the pointers below would have nothing to point at, so a failed load ends
    // the program.
    if (!t.Load(Scene(), &err)) {
      std::fprintf(stderr, "bench_world: scene failed to load: %s\n", err.c_str());
      std::exit(1);
    }
    steps = t.Get<SmartFootstepSystem>("/Walker");
    walker = t.Get<SimpleFirstPersonController>("/Strider");
    signal = t.Get<SignalController>("/Light");
    clock = t.Get<FTimer>("/Clock");
    // Forward input is held so the walker has an axis to read, while its movementSpeed of 0 keeps
    // it from walking off.
    t.engine().Get<InputService>()->SetAxisOverride("Vertical", 1);
    // A few frames run first, so that the components have started before Update is called on them
    // directly.
    t.Frames(5, 0.02);
  }
  // Moves the footstep walker onto the second sub-mesh: x 105 is past the seam at 104. The two
  // frames let the engine take in the new position. There is no way back to the terrain, so
  // terrain measurements must come first.
  void StandOnMesh() {
    t.Find("/Walker")->transform()->SetPosition({105, 0, 1});
    t.Frames(2, 0.02);
  }
};

void BM_FootstepGroundTerrain(benchmark::State& state) {
  Rig rig;
  // Update is called directly, not through a frame, so the rest of the engine stays out of the
  // time.
  for (auto _ : state) rig.steps->Update();
  benchmark::DoNotOptimize(rig.steps->currentTexture);
}
BENCHMARK(BM_FootstepGroundTerrain);
hb::bench::Budget budgetTerrain("BM_FootstepGroundTerrain", 20000);

void BM_FootstepGroundMesh(benchmark::State& state) {
  Rig rig;
  // Has to precede the loop, or the terrain would be timed again.
  rig.StandOnMesh();
  for (auto _ : state) rig.steps->Update();
  benchmark::DoNotOptimize(rig.steps->currentTexture);
}
BENCHMARK(BM_FootstepGroundMesh);
hb::bench::Budget budgetMesh("BM_FootstepGroundMesh", 20000);

void BM_SignalFrame(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) rig.signal->Update();
  benchmark::DoNotOptimize(rig.signal->tmpTime);
}
BENCHMARK(BM_SignalFrame);
// In nanoseconds, so 2 µs.
hb::bench::Budget budgetSignal("BM_SignalFrame", 2000);

void BM_WalkerFrame(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) rig.walker->Update();
  benchmark::DoNotOptimize(rig.walker->isGrounded);
}
BENCHMARK(BM_WalkerFrame);
hb::bench::Budget budgetWalker("BM_WalkerFrame", 20000);

void BM_StopwatchFrame(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) rig.clock->Update();
  benchmark::DoNotOptimize(rig.clock->time);
}
BENCHMARK(BM_StopwatchFrame);
hb::bench::Budget budgetClock("BM_StopwatchFrame", 2000);

// Heap allocations of 1000 steady calls of each path.
bool AllocationBudgets() {
  Rig rig;
  bool ok = true;
  auto check = [&](const char* what, const std::function<void()>& call, const std::function<bool()>& meaningful) {
    const long long n = hb::bench::CountAllocations(10, 1000, call);
    ok = hb::bench::ReportNoAllocations(what, "call", n, 1000, meaningful(), "the path did not do its work") && ok;
  };
  check("footstep ground check (terrain) allocations", [&] { rig.steps->Update(); },
        [&] { return rig.steps->onTerrain && rig.steps->currentTexture != nullptr; });
  {
    // One step every quarter second, as a walk plays them: the sound of the
    // last has ended and its voice is free. Only the steps are counted.
    long long n = 0;
    for (int i = 0; i < 210; ++i) {
      const long long before = gAllocations.load();
      rig.steps->Footstep();
      if (i >= 10) n += gAllocations.load() - before;
      rig.t.Frame(0.25);
    }
    ok = hb::bench::ReportNoAllocations("footstep with one-shot allocations", "call", n, 200,
                                    rig.steps->lastFootstep != nullptr, "no footstep played") &&
         ok;
  }
  check("signal frame allocations", [&] { rig.signal->Update(); }, [] { return true; });
  check("walker frame allocations", [&] { rig.walker->Update(); }, [&] { return rig.walker->isGrounded; });
  check("stopwatch frame allocations", [&] { rig.clock->Update(); }, [&] { return rig.clock->time > 3000; });
  rig.StandOnMesh();
  check("footstep ground check (mesh) allocations", [&] { rig.steps->Update(); },
        [&] { return !rig.steps->onTerrain && rig.steps->currentTexture != nullptr; });
  return ok;
}

}  // namespace

int main(int argc, char** argv) { return hb::bench::RunWithAllocationBudgets(argc, argv, AllocationBudgets); }
