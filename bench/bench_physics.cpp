// Physics step and ray queries in a level-sized world: 200 static colliders
// (some of them trigger zones), 10 characters walking through them by
// transform and 10 dynamic balls circling among them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "Budget.h"
#include "engine/physics/PhysicsWorld.h"

// Counts heap allocations, so the benchmarks can show that a steady step and
// the ray casts allocate nothing.
static std::atomic<long> gAllocations{0};
void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// GCC pairs malloc with the replaced new poorly and warns; the pairing is ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using hb::BodyType;
using hb::ColliderDesc;
using hb::ColliderHandle;

// Budgets with ample headroom over a quiet machine (step about 25 µs, eight
// rays about 6 µs): a step must stay well inside the 20 ms fixed step even on
// a small CI machine, and the camera casts eight rays every step.
static hb::bench::Budget stepBudget("BM_PhysicsStep", 150000);
static hb::bench::Budget rayBudget("BM_EightRaycasts", 25000);

class LevelWorld {
 public:
  LevelWorld() {
    ColliderDesc floor;
    floor.shape = hb::BoxShape{{60, 0.5f, 60}};
    floor.position = {0, -0.5f, 0};
    world.CreateCollider(floor);
    for (int i = 0; i < 199; ++i) {
      ColliderDesc d;
      float x = static_cast<float>(i % 14) * 8 - 52;
      float z = static_cast<float>(i / 14) * 8 - 52;
      d.position = {x, 1, z};
      if (i % 10 == 0) {
        d.shape = hb::BoxShape{{2, 1, 2}};
        d.isTrigger = true;
      } else if (i % 3 == 0) {
        d.shape = hb::SphereShape{1};
      } else {
        d.shape = hb::BoxShape{{1, 1, 1}};
      }
      world.CreateCollider(d);
    }
    for (int i = 0; i < 10; ++i) {
      ColliderDesc walker;
      walker.shape = hb::CapsuleShape{0.5f, 2};
      walker.body.type = BodyType::Kinematic;
      walkers.push_back(world.CreateCollider(walker));

      ColliderDesc ball;
      ball.shape = hb::SphereShape{0.5f};
      ball.body = {BodyType::Dynamic, 1.0f, false, false};
      ball.position = {static_cast<float>(i) * 9 - 45, 0.6f, 4};
      balls.push_back(world.CreateCollider(ball));
    }
    for (int i = 0; i < 100; ++i) Step();
  }

  void Step() {
    float t = static_cast<float>(frame++) * 0.02f;
    for (size_t i = 0; i < walkers.size(); ++i) {
      float r = 10.0f + 4.0f * static_cast<float>(i);
      float a = t * 0.3f + static_cast<float>(i);
      world.SetTransform(walkers[i], {r * std::cos(a), 1, r * std::sin(a)}, glm::quat(1, 0, 0, 0));
    }
    for (size_t i = 0; i < balls.size(); ++i) {
      float a = t + static_cast<float>(i);
      world.SetVelocity(balls[i], {6 * std::cos(a), 0, 6 * std::sin(a)});
    }
    world.Step(0.02f);
  }

  hb::PhysicsWorld world;
  std::vector<ColliderHandle> walkers, balls;
  int frame = 0;
};

void BM_PhysicsStep(benchmark::State& state) {
  LevelWorld level;
  size_t events = 0;
  long before = gAllocations.load();
  for (auto _ : state) {
    level.Step();
    events += level.world.events().size();
  }
  benchmark::DoNotOptimize(events);
  state.counters["events/step"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep);

// The camera's four corner rays, twice, from a character toward a camera
// behind it, across the level.
void BM_EightRaycasts(benchmark::State& state) {
  LevelWorld level;
  int hits = 0;
  int n = 0;
  long before = gAllocations.load();
  for (auto _ : state) {
    float a = static_cast<float>(n++ % 64) * 0.1f;
    glm::vec3 from{20 * std::cos(a), 1.5f, 20 * std::sin(a)};
    for (int k = 0; k < 8; ++k) {
      glm::vec3 dir{std::cos(a + 3.0f + 0.05f * k), 0.2f - 0.05f * static_cast<float>(k % 4), std::sin(a + 3.0f)};
      hits += level.world.Raycast(from, dir, 12.0f, hb::physics::kAllLayers).has_value();
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EightRaycasts);

}  // namespace

HB_BENCH_MAIN()
