// Physics step and ray queries in a level-sized world: 200 static colliders
// (some of them trigger zones), 10 characters walking through them by
// transform and 10 dynamic balls circling among them.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "Budget.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Heap allocations are counted to show that the hot paths allocate nothing.
using hb::bench::gAllocations;

namespace {

using hb::BodyType;
using hb::ColliderDesc;
using hb::ColliderHandle;

// Budgets with ample headroom over a quiet machine (step about 26 µs, eight
// rays about 4.5 µs, the service's step about 35 µs): a step must stay well
// inside the 20 ms fixed step even on a small CI machine, and the camera
// casts eight rays every step. The allocs counters stay at (or, for the
// world's step, within a hair of) zero: nothing is allocated per step.
static hb::bench::Budget stepBudget("BM_PhysicsStep", 150000);
static hb::bench::Budget rayBudget("BM_EightRaycasts", 25000);
// The same level as scene objects: the service's pass over every collider
// comes on top of the world's step.
static hb::bench::RelativeBudget serviceBudget("BM_ServiceFixedStep", "BM_PhysicsStep", 2.5);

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

// Scene objects with colliders under the engine's physics service: one fixed
// step with the colliders following their objects and the callbacks sent.
void BM_ServiceFixedStep(benchmark::State& state) {
  hb::EngineConfig cfg;
  cfg.contentDir = HB_CONTENT_DIR;
  cfg.echoLog = false;
  hb::Engine engine(cfg);
  hb::World& world = engine.world();
  hb::GameObject* level = world.CreateObject("Level");
  hb::GameObject* floor = world.CreateObject("Floor", level);
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<hb::BoxCollider>()->size = {120, 1, 120};
  for (int i = 0; i < 199; ++i) {
    hb::GameObject* go = world.CreateObject("Prop", level);
    go->transform()->SetPosition({static_cast<float>(i % 14) * 8 - 52, 1, static_cast<float>(i / 14) * 8 - 52});
    if (i % 10 == 0) {
      auto* zone = go->AddComponent<hb::BoxCollider>();
      zone->size = {4, 2, 4};
      zone->isTrigger = true;
    } else {
      go->AddComponent<hb::BoxCollider>()->size = {2, 2, 2};
    }
  }
  std::vector<hb::CharacterMotor*> walkers;
  std::vector<hb::Rigidbody*> balls;
  for (int i = 0; i < 10; ++i) {
    walkers.push_back(world.CreateObject("Walker")->AddComponent<hb::CharacterMotor>());
    hb::GameObject* ball = world.CreateObject("Ball");
    ball->transform()->SetPosition({static_cast<float>(i) * 9 - 45, 0.6f, 4});
    ball->AddComponent<hb::SphereCollider>();
    auto* body = ball->AddComponent<hb::Rigidbody>();
    body->useGravity = false;
    balls.push_back(body);
  }
  hb::PhysicsService& physics = *engine.Get<hb::PhysicsService>();
  int frame = 0;
  auto step = [&] {
    float t = static_cast<float>(frame++) * 0.02f;
    for (size_t i = 0; i < walkers.size(); ++i) {
      float r = 10.0f + 4.0f * static_cast<float>(i);
      float a = t * 0.3f + static_cast<float>(i);
      walkers[i]->transform()->SetPosition({r * std::cos(a), 0, r * std::sin(a)});
    }
    for (size_t i = 0; i < balls.size(); ++i) {
      float a = t + static_cast<float>(i);
      balls[i]->SetVelocity({6 * std::cos(a), 0, 6 * std::sin(a)});
    }
    physics.FixedStep();
  };
  for (int i = 0; i < 100; ++i) step();
  long before = gAllocations.load();
  for (auto _ : state) step();
  state.counters["allocs/step"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ServiceFixedStep);

}  // namespace

HB_BENCH_MAIN()
