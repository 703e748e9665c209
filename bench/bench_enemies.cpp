// Per-frame cost of a crowd of wolves (the shipped prefab: capsule collider,
// animator, AI, health bar and a dozen mesh renderers each). Budgets:
// - 100 wolves with health bars, death counting and a player attack in
//   progress: a whole frame at most 150 µs;
// - 100 wolves chasing the player: at most 250 µs;
// - a crowd grows linearly: 1,000 chasing (or idle) wolves cost at most 10×
//   as much as 100 of them, measured in the same run.
// A frame of the game at 60 frames per second has 16.7 ms for everything.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "Budget.h"
#include "gameplay/GoriilaScript.h"
#include "support/TestEngine.h"

namespace {

using namespace hb;

// `count` wolves on a square grid `spacing` apart, its near edge `distance`
// from the player. Their health never runs out, so every frame does the full
// work; `moveSpeed` keeps the chasers moving without ever arriving.
std::string Scene(int count, float spacing, float distance, bool chase, float sightRadius) {
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  std::string wolves;
  for (int i = 0; i < count; ++i) {
    float x = (static_cast<float>(i % side) - static_cast<float>(side - 1) / 2) * spacing;
    float z = distance + static_cast<float>(i / side) * spacing;
    std::string name = "W" + std::to_string(i);
    wolves += R"(,{ "name": ")" + name + R"(", "prefab": "prefabs/wolf.json",
      "transform": { "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + R"(] },
      "fields": {
        "EnemyHealth": { "CurrentHealth": 1e7, "HealthBar": "/)" + name + R"(/HealthBar" },
        "EnemyAI": { "sightRadius": )" + std::to_string(sightRadius) + R"(, "attackRange": 0.5, "moveSpeed": 0.01, "damage": 0 } },
      "components": [ { "type": "EnemyAI", "enabled": )" + (chase ? "true" : "false") + R"( } ] })";
  }
  return R"({ "objects": [
    { "name": "Scripts", "components": [ { "type": "EnemyCounter", "fields": { "LevelEnemies": [)" +
         std::to_string(count) + R"(] } } ] },
    { "name": "Player", "tag": "Player", "components": [ { "type": "PlayerHealth", "fields": { "CurrentHealth": 1e9 } } ] })" +
         wolves + "] }";
}

void RunFrames(benchmark::State& state, const std::string& scene, int count, bool attack) {
  test::TestEngine t;
  std::string err;
  if (!t.Load(scene, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  t.Frames(3);
  GoriilaScript::AttackFlag = attack;
  for (auto _ : state) t.Frame();
  GoriilaScript::AttackFlag = false;
  state.SetItemsProcessed(state.iterations() * count);
}

// Within attack reach of the player, AI off.
void BM_EnemyHealth100_Frame(benchmark::State& state) {
  RunFrames(state, Scene(100, 1.0f, -4.5f, false, 50), 100, true);
}
void BM_EnemyChase100_Frame(benchmark::State& state) {
  RunFrames(state, Scene(100, 1.0f, -4.5f, true, 50), 100, false);
}
// A crowd shoulder to shoulder, all of them chasing (or all out of sight).
void BM_WolfChase(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  RunFrames(state, Scene(n, 1.5f, 30, true, 1000), n, false);
}
void BM_WolfIdle(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  RunFrames(state, Scene(n, 1.5f, 30, true, 5), n, false);
}

BENCHMARK(BM_EnemyHealth100_Frame);
BENCHMARK(BM_EnemyChase100_Frame);
BENCHMARK(BM_WolfChase)->Arg(100)->Arg(1000);
BENCHMARK(BM_WolfIdle)->Arg(100)->Arg(1000);

const hb::bench::Budget kHealthBudget("BM_EnemyHealth100_Frame", 150'000);
const hb::bench::Budget kChaseBudget("BM_EnemyChase100_Frame", 250'000);
const hb::bench::RelativeBudget kChaseGrowth("BM_WolfChase/1000", "BM_WolfChase/100", 10);
const hb::bench::RelativeBudget kIdleGrowth("BM_WolfIdle/1000", "BM_WolfIdle/100", 10);

}  // namespace

HB_BENCH_MAIN()
