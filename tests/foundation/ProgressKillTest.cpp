// The game killed at random moments while it wins levels and buys buses and
// horses in a loop: after every kill the store holds whole changes only. A
// win pays both cash records or neither, and a purchase takes its price once,
// together with the ownership it buys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/prefs/PreferenceStore.h"
#include "foundation/Progress.h"
#include "foundation/SessionManager.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Below the smallest win (200), so every purchase after a win is affordable.
int Price(int n) { return 150 + n % 5 * 10; }

// Counts owned items from 0; they are bought in order, so none lies beyond.
int OwnedFrom(const PreferenceStore& s, const char* prefix, long long& paid) {
  int n = 0;
  for (; s.GetInt(Progress::Key(prefix, n), 0) == 1; ++n) paid += Price(n);
  return n;
}

// The loop a killed game was running: a win, then a bus and a horse bought
// with it, then the same bus again (which must cost nothing).
[[noreturn]] void PlayForever(const std::string& dir, int ready) {
  test::TestEngine t(test::TestConfig(dir));
  int bus = 0, horse = 0;
  while (Progress::OwnsBus(bus)) ++bus;
  while (Progress::HorseValue(horse) == 1) ++horse;
  const char playing = 1;
  if (write(ready, &playing, 1) != 1) _exit(2);
  for (int i = 0;; ++i) {
    if (Progress::TotalCash() > 1'000'000'000) continue;  // far from the 32-bit limit
    SessionManager::CurrentLevel = i % SessionManager::TotalLevels;
    Progress::PayWin(true);
    if (Progress::BuyBus(bus, Price(bus))) ++bus;
    Progress::BuyBus(bus - 1, Price(bus - 1));
    if (Progress::BuyHorse(horse, Price(horse))) ++horse;
  }
}

TEST(ProgressKill, TheCashRecordsNeverPartWhateverMomentTheGameIsKilled) {
  std::string tmpl = (fs::temp_directory_path() / "hb-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string dir = tmpl;
  std::mt19937 rng(20270103);
  std::uniform_int_distribution<int> wait(0, 20000);  // microseconds of play before the kill
  long long lastEarned = 0;
  int killedWhilePlaying = 0;
  constexpr int kKills = 120;
  for (int k = 0; k < kKills; ++k) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) PlayForever(dir, ready[1]);
    char playing = 0;
    const bool started = read(ready[0], &playing, 1) == 1;
    close(ready[0]);
    close(ready[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(wait(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(started && WIFSIGNALED(status)) << "the game ended on its own, status " << status;

    PreferenceStore store(dir + "/prefs.sqlite", [](std::string_view m) { ADD_FAILURE() << m; });
    long long busesPaid = 0, horsesPaid = 0;
    const int buses = OwnedFrom(store, Progress::kUnlockedVehicles, busesPaid);
    const int horses = OwnedFrom(store, Progress::kUnlockPlayer, horsesPaid);
    const long long playerCash = store.GetInt(Progress::kPlayerCash, 0);
    const long long totalCash = store.GetInt(Progress::kTotalCash, 0);
    // Every win paid both records alike; each spent only for what it owns.
    ASSERT_EQ(playerCash + horsesPaid, totalCash + busesPaid)
        << "after kill " << k << ": PlayerCash " << playerCash << ", CTOTALCASH " << totalCash << ", " << buses
        << " buses, " << horses << " horses";
    ASSERT_GE(totalCash, 0);
    ASSERT_GE(playerCash, 0);
    ASSERT_LE(store.GetInt(Progress::kUnlockedLevels, 0), SessionManager::TotalLevels);
    const long long earned = totalCash + busesPaid;
    ASSERT_GE(earned, lastEarned) << "a kill took back a win already stored";
    if (earned > lastEarned) ++killedWhilePlaying;
    lastEarned = earned;
  }
  // Most kills landed in a game that had been winning.
  EXPECT_GT(killedWhilePlaying, kKills / 2);
  EXPECT_GT(lastEarned, 0);
  std::printf("%d kills, %d after new wins; %lld cash earned in all\n", kKills, killedWhilePlaying, lastEarned);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hb
