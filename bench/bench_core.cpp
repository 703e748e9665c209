// Per-frame cost of the runtime. Budgets:
// - Update dispatch over 10,000 components may cost at most 1.5x a plain loop
//   of virtual calls over the same objects (measured in the same run);
// - an empty frame (no objects) at most 2 µs;
// - a frame of 10,000 components that override nothing at most 2 µs
//   (they must not sit on any update list).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Budget.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace hb {

class Ticking : public Component {
  HB_COMPONENT(Ticking)
 public:
  int n = 0;
  void Update() override { benchmark::DoNotOptimize(++n); }
};
HB_REGISTER_EAGER(Ticking) {}

class Idle : public Component {
  HB_COMPONENT(Idle)
};
HB_REGISTER_EAGER(Idle) {}

}  // namespace hb

namespace {

using namespace hb;

constexpr int kCount = 10000;

EngineConfig Cfg() {
  EngineConfig c;
  c.echoLog = false;
  return c;
}

template <class T>
std::vector<Component*> Populate(Engine& e) {
  std::vector<Component*> out;
  for (int i = 0; i < kCount; ++i) {
    GameObject* go = e.world().CreateObject("o");
    out.push_back(go->AddComponent<T>());
  }
  e.Frame(0.0, 0.0);  // run the Starts
  return out;
}

// The dispatch and its baseline walk the very same objects: two separately
// built sets differ in where their components landed in memory.
struct TickingWorld {
  Engine engine{Cfg()};
  std::vector<Component*> comps = Populate<Ticking>(engine);
};
TickingWorld& Shared() {
  static TickingWorld w;
  return w;
}

void BM_VirtualLoop(benchmark::State& state) {
  std::vector<Component*>& comps = Shared().comps;
  for (auto _ : state)
    for (Component* c : comps) c->Update();
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_VirtualLoop);

void BM_UpdateDispatch(benchmark::State& state) {
  World& w = Shared().engine.world();
  for (auto _ : state) w.RunUpdate();
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateDispatch);

void BM_EmptyFrame(benchmark::State& state) {
  Engine e(Cfg());
  double now = 0;
  for (auto _ : state) e.Frame(1.0 / 60.0, now += 1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithIdleComponents(benchmark::State& state) {
  Engine e(Cfg());
  Populate<Idle>(e);
  double now = 0;
  for (auto _ : state) e.Frame(1.0 / 60.0, now += 1.0 / 60.0);
}
BENCHMARK(BM_FrameWithIdleComponents);

hb::bench::RelativeBudget dispatch("BM_UpdateDispatch", "BM_VirtualLoop", 1.5);
hb::bench::Budget emptyFrame("BM_EmptyFrame", 2000);
hb::bench::Budget idleFrame("BM_FrameWithIdleComponents", 2000);

}  // namespace

HB_BENCH_MAIN()
