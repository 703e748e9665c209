// Scenario steps: one line through the step registry, and a script waiting.
//
// Budgets:
// - BM_ScenarioLine at most 20 µs a line (words, look-up, argument check and
//   an `expect active`: about 0.25 µs here);
// - heap allocations of a wait: `frames 1000` allocates exactly what `frames 0`
//   and 1000 bare host frames do, so the step adds nothing per frame (checked
//   on every run, --smoke included, since the count does not depend on the
//   machine).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "Budget.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/host/HeadlessHost.h"
#include "support/TestEngine.h"

using hb::bench::gAllocations;

namespace {

using namespace hb;

struct Rig {
  test::TestEngine t;
  HeadlessHost host{t.engine()};
  ScenarioContext ctx{t.engine(), [this](int n) { host.RunFrames(n); }, [this](double s) { host.RunSeconds(s); }};
  std::string error;
  Rig() {
    if (!t.Load(R"({"objects": [{"name": "Root", "children": [
          {"name": "Panel", "components": [{"type": "Text", "fields": {"text": "Ready"}}]}]}]})",
                &error)) {
      std::fprintf(stderr, "bench_scenario: scene failed to load: %s\n", error.c_str());
      std::exit(1);
    }
    Run("frames 10");
  }
  void Run(const char* line) {
    if (ScenarioSteps::Run(ctx, line, error) != ScenarioSteps::Outcome::kPassed) {
      std::fprintf(stderr, "bench_scenario: '%s' failed: %s\n", line, error.c_str());
      std::exit(1);
    }
  }
};

void BM_ScenarioLine(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) rig.Run("expect active /Root/Panel true");
}
BENCHMARK(BM_ScenarioLine);
hb::bench::Budget budgetLine("BM_ScenarioLine", 20000);

bool WaitAllocatesNothingPerFrame() {
  Rig rig;
  auto count = [](auto&& run) {
    const long long before = gAllocations.load();
    run();
    return gAllocations.load() - before;
  };
  const int64_t frame0 = rig.t.engine().time().frameCount;
  const long long none = count([&] { rig.Run("frames 0"); });
  const long long wait = count([&] { rig.Run("frames 1000"); });
  const long long bare = count([&] { rig.host.RunFrames(1000); });
  const bool ran = rig.t.engine().time().frameCount == frame0 + 2000;
  const long long extra = wait - none - bare;
  return hb::bench::ReportNoAllocations("scenario wait allocations beyond the frames", "frame", extra, 1000, ran,
                                        "the frames did not run");
}

}  // namespace

int main(int argc, char** argv) {
  return hb::bench::RunWithAllocationBudgets(argc, argv, WaitAllocatesNothingPerFrame);
}
