// Budgets for benchmarks: each bench binary states what a hot path may cost
// and fails (exit 1) when a run goes over. `--smoke` runs every benchmark
// briefly without checking, so CI keeps them building and running.
//
// A verdict rests on the median of several repetitions run interleaved with
// the other benchmarks of the binary (a loaded machine slows whatever runs at
// that moment, not one benchmark's every repetition), and a relative budget
// compares medians taken in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace hb::bench {

struct BudgetSpec {
  std::string name;
  double maxNs = 0;        // absolute: ns per iteration
  std::string relativeTo;  // relative: at most `factor` × that benchmark
  double factor = 0;
  std::string counter;  // on a counter: at most `maxValue` of it
  double maxValue = 0;
};

inline std::vector<BudgetSpec>& Budgets() {
  static std::vector<BudgetSpec> list;
  return list;
}

// Budget("BM_X", 250) — BM_X may take at most 250 ns per iteration.
struct Budget {
  Budget(std::string name, double maxNs) { Budgets().push_back({std::move(name), maxNs, {}, 0, {}, 0}); }
};
// RelativeBudget("BM_X", "BM_Base", 1.5) — BM_X at most 1.5 × BM_Base, same run.
struct RelativeBudget {
  RelativeBudget(std::string name, std::string base, double factor) {
    Budgets().push_back({std::move(name), 0, std::move(base), factor, {}, 0});
  }
};
// CounterBudget("BM_X", "ratio", 10) — BM_X's counter "ratio" at most 10.
struct CounterBudget {
  CounterBudget(std::string name, std::string counter, double maxValue) {
    Budgets().push_back({std::move(name), 0, {}, 0, std::move(counter), maxValue});
  }
};

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class BudgetReporter : public benchmark::ConsoleReporter {
 public:
  // Every repetition's ns per iteration, by benchmark name.
  std::map<std::string, std::vector<double>> samples;
  std::vector<std::string> errors;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      // Named as declared: "BM_X" or "BM_X/arg", whatever iteration or timing options it has.
      std::string name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
      if (r.error_occurred) errors.push_back(name);
      if (r.error_occurred || r.iterations == 0) continue;
      samples[name].push_back(r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9);
      for (const auto& [key, counter] : r.counters) samples[name + ":" + key].push_back(counter.value);
    }
  }
  bool Has(const std::string& name) const { return samples.count(name) != 0; }
  double MedianOf(const std::string& name) const { return Median(samples.at(name)); }
};

constexpr int kBudgetRounds = 5;

inline int RunWithBudgets(int argc, char** argv) {
  RegisterLinkedModules();  // the modules this benchmark links
  bool smoke = false, repetitionsGiven = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) smoke = true;
    else args.push_back(argv[i]);
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
  }
  static char minTime[] = "--benchmark_min_time=0.001";
  if (smoke) args.push_back(minTime);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  BudgetReporter reporter;
  // Whole rounds over every benchmark, so the repetitions interleave.
  int rounds = smoke || repetitionsGiven ? 1 : kBudgetRounds;
  for (int i = 0; i < rounds; ++i) benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (smoke) return 0;

  int failures = 0;
  for (const std::string& name : reporter.errors) {
    std::printf("benchmark %s could not run\n", name.c_str());
    ++failures;
  }
  for (const BudgetSpec& b : Budgets()) {
    if (!reporter.Has(b.name)) continue;  // filtered out
    if (!b.counter.empty()) {
      std::string key = b.name + ":" + b.counter;
      bool has = reporter.Has(key);
      double value = has ? reporter.MedianOf(key) : 0;
      bool ok = has && value <= b.maxValue;
      std::printf("budget %-48s %12.2f     limit %12.2f     (median of %zu)  %s\n", key.c_str(), value, b.maxValue,
                  has ? reporter.samples.at(key).size() : 0,
                  ok    ? "ok"
                  : has ? "OVER"
                        : "MISSING");
      if (!ok) ++failures;
      continue;
    }
    double value = reporter.MedianOf(b.name);
    double limit = b.maxNs;
    if (!b.relativeTo.empty()) {
      if (!reporter.Has(b.relativeTo)) continue;
      limit = reporter.MedianOf(b.relativeTo) * b.factor;
    }
    bool ok = value <= limit;
    std::printf("budget %-48s %12.1f ns  limit %12.1f ns  (median of %zu)  %s\n", b.name.c_str(), value, limit,
                reporter.samples.at(b.name).size(), ok ? "ok" : "OVER");
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace hb::bench

#define HB_BENCH_MAIN() \
  int main(int argc, char** argv) { return hb::bench::RunWithBudgets(argc, argv); }
