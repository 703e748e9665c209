// Cost of the preference store on the game's main thread: one committed set
// on a file store, and one read served from the in-memory copy.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Budget.h"
#include "engine/prefs/PreferenceStore.h"

// Budgets are about 3x what this machine measured (15 cores, SSD):
// a set 24-29 us wall time (WAL append plus its share of checkpoints),
// a cached int read 15 ns, a cached text read 31 ns (copy included).
static hb::bench::Budget b1("BM_PrefSetInt", 90'000);
static hb::bench::Budget b2("BM_PrefGetIntCached", 50);
static hb::bench::Budget b3("BM_PrefGetStringCached", 100);

namespace {

// A file store in its own temporary directory, removed afterwards, holding
// about as many keys as a played-through game.
class TempStore {
 public:
  TempStore() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hb-bench-prefs-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
    store_ = std::make_unique<hb::PreferenceStore>(dir_ + "/prefs.sqlite");
    for (int i = 0; i < 15; ++i) store_->SetInt("CUNLOCKEDVEHICLES" + std::to_string(i), 1);
    for (int i = 0; i < 15; ++i) store_->SetInt("UnlockPlayer" + std::to_string(i), 1);
    store_->SetInt("CUNLOCKEDLEVELS", 7);
    store_->SetString("UserName", "A rider with a longer name");
  }
  ~TempStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  hb::PreferenceStore& operator*() { return *store_; }

 private:
  std::string dir_;
  std::unique_ptr<hb::PreferenceStore> store_;
};

void BM_PrefSetInt(benchmark::State& state) {
  TempStore store;
  int cash = 0;
  for (auto _ : state) (*store).SetInt("PlayerCash", cash += 50);
}
BENCHMARK(BM_PrefSetInt);

void BM_PrefGetIntCached(benchmark::State& state) {
  TempStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("CUNLOCKEDLEVELS"));
}
BENCHMARK(BM_PrefGetIntCached);

void BM_PrefGetStringCached(benchmark::State& state) {
  TempStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetString("UserName"));
}
BENCHMARK(BM_PrefGetStringCached);

}  // namespace

HB_BENCH_MAIN()
