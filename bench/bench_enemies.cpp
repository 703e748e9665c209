// Per-frame cost of a crowd of wolves (the shipped prefab: capsule collider,
// animator, AI, health bar and a dozen mesh renderers each). Budgets:
// - 100 wolves with health bars, death counting and a player attack in
//   progress: a whole frame at most 150 µs;
// - 100 wolves chasing the player: at most 250 µs;
// - a crowd grows linearly: a wolf of a crowd of 1,000 chasing (or idle)
//   costs at most 15 % more than one of a crowd of 100 (the large crowd's
//   working set no longer fits a 1 MiB L2, which costs a few per cent), and
//   at most 150 ns a frame chasing, 50 ns idle. Both crowds are loaded side by side and timed in
//   alternate slices of about a millisecond each, so a neighbour slowing the
//   machine for a while slows both sides of a pair, and the verdict is the
//   median over the pairs, all timed on one core. BM_WolfChase and
//   BM_WolfIdle give the same frames one crowd at a time.
// A frame of the game at 60 frames per second has 16.7 ms for everything.
#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "Budget.h"
#include "engine/kit/enemy/EnemyAI.h"
#include "gameplay/GoriilaScript.h"
#include "support/TestEngine.h"

namespace {

using namespace hb;

// `count` wolves on a square grid `spacing` apart, its near edge `distance`
// from the player. Their health never runs out, so every frame does the full
// work; `moveSpeed` keeps the chasers moving without ever arriving. Each is
// the shipped wolf with its fields overridden, nothing added.
std::string Scene(int count, float spacing, float distance, float sightRadius) {
  int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  std::string wolves;
  for (int i = 0; i < count; ++i) {
    float x = (static_cast<float>(i % side) - static_cast<float>(side - 1) / 2) * spacing;
    float z = distance + static_cast<float>(i / side) * spacing;
    std::string name = "W" + std::to_string(i);
    wolves += R"(,{ "name": ")" + name + R"(", "prefab": "prefabs/wolf.json",
      "transform": { "position": [)" +
              std::to_string(x) + ", 0, " + std::to_string(z) + R"(] },
      "fields": {
        "EnemyHealth": { "CurrentHealth": 1e7, "HealthBar": "/)" +
              name + R"(/HealthBar" },
        "EnemyAI": { "sightRadius": )" +
              std::to_string(sightRadius) + R"(, "attackRange": 0.5, "moveSpeed": 0.01, "damage": 0 } } })";
  }
  return R"({ "objects": [
    { "name": "Scripts", "components": [ { "type": "EnemyCounter", "fields": { "LevelEnemies": [)" +
         std::to_string(count) + R"(] } } ] },
    { "name": "Player", "tag": "Player", "components": [ { "type": "PlayerHealth", "fields": { "CurrentHealth": 1e9 } } ] })" +
         wolves + "] }";
}

void RunFrames(benchmark::State& state, const std::string& scene, int count, bool attack, bool ai = true) {
  test::TestEngine t;
  std::string err;
  if (!t.Load(scene, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  if (!ai)
    for (int i = 0; i < count; ++i) t.Get<EnemyAI>("/W" + std::to_string(i))->SetEnabled(false);
  t.Frames(3);
  GoriilaScript::AttackFlag = attack;
  for (auto _ : state) t.Frame();
  GoriilaScript::AttackFlag = false;
  state.SetItemsProcessed(state.iterations() * count);
}

// Within attack reach of the player, AI off.
void BM_EnemyHealth100_Frame(benchmark::State& state) {
  RunFrames(state, Scene(100, 1.0f, -4.5f, 50), 100, true, false);
}
void BM_EnemyChase100_Frame(benchmark::State& state) {
  RunFrames(state, Scene(100, 1.0f, -4.5f, 50), 100, false);
}
// A crowd shoulder to shoulder, all of them chasing (or all out of sight).
void BM_WolfChase(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  RunFrames(state, Scene(n, 1.5f, 30, 1000), n, false);
}
void BM_WolfIdle(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  RunFrames(state, Scene(n, 1.5f, 30, 5), n, false);
}

// A fixed count of frames of a chasing crowd, one iteration, for a cache
// simulator: the difference between two counts is that many frames' worth,
// whatever loading the crowd cost. E.g. /1000/60 less /1000/20 is 40 frames.
void BM_WolfChaseFrames(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  int frames = static_cast<int>(state.range(1));
  test::TestEngine t;
  std::string err;
  if (!t.Load(Scene(n, 1.5f, 30, 1000), &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  t.Frames(3);
  for (auto _ : state) t.Frames(frames);
  state.SetItemsProcessed(state.iterations() * frames * n);
}

// Runs `frames` frames after one untimed frame, so each slice starts with its
// crowd back in the caches the other crowd took; seconds per frame.
double TimedSlice(test::TestEngine& t, int frames) {
  t.Frame();
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) t.Frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

// Holds the calling thread on the core it runs on until destroyed. A move
// to another core mid-comparison costs whichever crowd was warm there its
// caches, and which one that is would be the scheduler's pick, not the code's.
class PinnedToThisCore {
 public:
  PinnedToThisCore() {
    int cpu = sched_getcpu();
    if (cpu < 0 || sched_getaffinity(0, sizeof before_, &before_) != 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
  }
  ~PinnedToThisCore() {
    if (pinned_) sched_setaffinity(0, sizeof before_, &before_);
  }
  PinnedToThisCore(const PinnedToThisCore&) = delete;
  PinnedToThisCore& operator=(const PinnedToThisCore&) = delete;

 private:
  cpu_set_t before_{};
  bool pinned_ = false;
};

void Growth(benchmark::State& state, bool chase) {
  PinnedToThisCore pin;
  test::TestEngine small, large;
  std::string err;
  float sight = chase ? 1000 : 5;
  if (!small.Load(Scene(100, 1.5f, 30, sight), &err) || !large.Load(Scene(1000, 1.5f, 30, sight), &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  small.Frames(3);
  large.Frames(3);
  // Slices of about the same length on both sides, each a whole number of
  // physics steps: 6 frames of 1/60 s always hold 5 steps of 0.02 s. With 4
  // frames, two slices in three held 3 steps and the rest 4, so the median
  // pair timed a large crowd doing less physics than its average frame.
  const int largeFrames = 6, smallFrames = 60;
  std::vector<double> ratios, perWolf;
  ratios.reserve(4096);
  perWolf.reserve(4096);
  for (auto _ : state) {
    double s = TimedSlice(small, smallFrames);
    double l = TimedSlice(large, largeFrames);
    ratios.push_back(l / s);
    perWolf.push_back(l / 1000 * 1e9);
  }
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  double ratio = median(ratios);
  state.counters["ratio"] = ratio;
  // A flat cost per wolf is a growth of 1.00, whatever the crowd's size.
  state.counters["per_wolf_growth"] = ratio / 10;
  state.counters["ns_per_wolf"] = median(perWolf);
}
void BM_WolfGrowth_Chase(benchmark::State& state) { Growth(state, true); }
void BM_WolfGrowth_Idle(benchmark::State& state) { Growth(state, false); }

BENCHMARK(BM_EnemyHealth100_Frame);
BENCHMARK(BM_EnemyChase100_Frame);
BENCHMARK(BM_WolfChase)->Arg(100)->Arg(1000);
BENCHMARK(BM_WolfIdle)->Arg(100)->Arg(1000);
BENCHMARK(BM_WolfChaseFrames)
    ->Args({100, 200})
    ->Args({100, 600})
    ->Args({1000, 20})
    ->Args({1000, 60})
    ->Iterations(1);
BENCHMARK(BM_WolfGrowth_Chase);
BENCHMARK(BM_WolfGrowth_Idle);

const hb::bench::Budget kHealthBudget("BM_EnemyHealth100_Frame", 150'000);
const hb::bench::Budget kChaseBudget("BM_EnemyChase100_Frame", 250'000);
const hb::bench::CounterBudget kChaseGrowth("BM_WolfGrowth_Chase", "per_wolf_growth", 1.15);
const hb::bench::CounterBudget kIdleGrowth("BM_WolfGrowth_Idle", "per_wolf_growth", 1.15);
const hb::bench::CounterBudget kChasePerWolf("BM_WolfGrowth_Chase", "ns_per_wolf", 150);
const hb::bench::CounterBudget kIdlePerWolf("BM_WolfGrowth_Idle", "ns_per_wolf", 50);

}  // namespace

HB_BENCH_MAIN()
