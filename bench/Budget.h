// Budgets for benchmarks: each bench binary states what a hot path may cost
// and fails (exit 1) when a run goes over. `--smoke` runs every benchmark
// briefly without checking, so CI keeps them building and running.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace hb::bench {

struct BudgetSpec {
  std::string name;
  double maxNs = 0;            // absolute: ns per iteration
  std::string relativeTo;      // relative: at most `factor` × that benchmark
  double factor = 0;
};

inline std::vector<BudgetSpec>& Budgets() {
  static std::vector<BudgetSpec> list;
  return list;
}

// Budget("BM_X", 250) — BM_X may take at most 250 ns per iteration.
struct Budget {
  Budget(std::string name, double maxNs) { Budgets().push_back({std::move(name), maxNs, {}, 0}); }
};
// RelativeBudget("BM_X", "BM_Base", 1.5) — BM_X at most 1.5 × BM_Base, same run.
struct RelativeBudget {
  RelativeBudget(std::string name, std::string base, double factor) {
    Budgets().push_back({std::move(name), 0, std::move(base), factor});
  }
};

class BudgetReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nsPerIter;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      nsPerIter[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9;
    }
  }
};

inline int RunWithBudgets(int argc, char** argv) {
  bool smoke = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) smoke = true;
    else args.push_back(argv[i]);
  }
  static char minTime[] = "--benchmark_min_time=0.001";
  if (smoke) args.push_back(minTime);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  BudgetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (smoke) return 0;

  int failures = 0;
  for (const BudgetSpec& b : Budgets()) {
    auto it = reporter.nsPerIter.find(b.name);
    if (it == reporter.nsPerIter.end()) continue;  // filtered out
    double limit = b.maxNs;
    if (!b.relativeTo.empty()) {
      auto base = reporter.nsPerIter.find(b.relativeTo);
      if (base == reporter.nsPerIter.end()) continue;
      limit = base->second * b.factor;
    }
    bool ok = it->second <= limit;
    std::printf("budget %-48s %12.1f ns  limit %12.1f ns  %s\n", b.name.c_str(), it->second, limit,
                ok ? "ok" : "OVER");
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace hb::bench

#define HB_BENCH_MAIN() \
  int main(int argc, char** argv) { return hb::bench::RunWithBudgets(argc, argv); }
