// Per-frame cost of a crowd of enemies around the player. Budgets:
// - 100 enemies with health bars, death counting and a player attack in
//   progress: a whole frame at most 25 µs;
// - the same 100 also chasing the player with their AI: at most 60 µs.
// A frame of the game at 60 frames per second has 16.7 ms for everything.
#include <benchmark/benchmark.h>

#include <string>

#include "Budget.h"
#include "gameplay/GoriilaScript.h"
#include "support/TestEngine.h"

namespace {

using namespace hb;

constexpr int kEnemies = 100;

// A ring of enemies within attack reach of the player; their health never
// runs out, so every frame does the full work.
std::string Scene(bool chase) {
  std::string enemies;
  for (int i = 0; i < kEnemies; ++i) {
    float x = static_cast<float>(i % 10) - 4.5f, z = static_cast<float>(i / 10) - 4.5f;
    std::string bar = "/E" + std::to_string(i) + "/Bar";
    enemies += R"(,{ "name": "E)" + std::to_string(i) + R"(", "tag": "Enemy",
      "transform": { "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + R"(] },
      "components": [
        { "type": "EnemyHealth", "fields": { "CurrentHealth": 1e7, "Player": "/Player", "HealthBar": ")" + bar + R"(" } },
        { "type": "DecreaseCounter" },
        { "type": "Animator", "fields": { "parameters": { "Speed": 0.0, "Attack": "trigger", "Dead": "trigger" } } },
        { "type": "EnemyAI", "enabled": )" + (chase ? "true" : "false") + R"(,
          "fields": { "target": "/Player", "sightRadius": 50, "attackRange": 0.5, "moveSpeed": 0.01, "damage": 0 } } ],
      "children": [ { "name": "Bar", "components": [ { "type": "Image" } ] } ] })";
  }
  return R"({ "objects": [
    { "name": "Scripts", "components": [ { "type": "EnemyCounter", "fields": { "LevelEnemies": [100] } } ] },
    { "name": "Player", "tag": "Player", "components": [ { "type": "PlayerHealth", "fields": { "CurrentHealth": 1e9 } } ] })" +
         enemies + "] }";
}

void RunFrames(benchmark::State& state, bool chase) {
  test::TestEngine t;
  std::string err;
  if (!t.Load(Scene(chase), &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  t.Frame();
  GoriilaScript::AttackFlag = true;
  for (auto _ : state) t.Frame();
  GoriilaScript::AttackFlag = false;
  state.SetItemsProcessed(state.iterations() * kEnemies);
}

void BM_EnemyHealth100_Frame(benchmark::State& state) { RunFrames(state, false); }
void BM_EnemyChase100_Frame(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_EnemyHealth100_Frame);
BENCHMARK(BM_EnemyChase100_Frame);

const hb::bench::Budget kHealthBudget("BM_EnemyHealth100_Frame", 25'000);
const hb::bench::Budget kChaseBudget("BM_EnemyChase100_Frame", 60'000);

}  // namespace

HB_BENCH_MAIN()
