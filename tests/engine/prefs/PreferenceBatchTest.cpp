// Batches: several changes that reach the file together or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "support/PrefsFixture.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

class PrefsBatchTest : public test::PrefsFixture {
 protected:
  // What another process opening the file now would read.
  int OnDisk(const char* key) { return Open().GetInt(key, -1); }
};

TEST_F(PrefsBatchTest, ChangesShowAtOnceAndReachTheFileAtTheOutermostCommit) {
  PreferenceStore store = Open();
  store.SetInt("a", 1);
  store.Begin();
  store.SetInt("a", 2);
  store.Begin();  // a nested pair joins the outer one
  store.SetInt("b", 3);
  store.DeleteKey("a");
  store.SetInt("a", 4);
  store.Commit();
  EXPECT_EQ(store.GetInt("a"), 4);
  EXPECT_EQ(store.GetInt("b"), 3);
  EXPECT_EQ(OnDisk("a"), 1);
  EXPECT_EQ(OnDisk("b"), -1);
  store.Commit();
  EXPECT_EQ(OnDisk("a"), 4);
  EXPECT_EQ(OnDisk("b"), 3);
  store.Commit();  // an unmatched commit changes nothing
  store.SetInt("c", 5);
  EXPECT_EQ(OnDisk("c"), 5);
}

TEST_F(PrefsBatchTest, ABatchTheFileRefusesIsRetriedWhole) {
  PreferenceStore store = Open();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.Begin();
  store.SetInt("cash", 100);
  store.SetInt("total", 100);
  store.Commit();
  EXPECT_EQ(store.GetInt("cash"), 100);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("could not store 2 change(s) together"), std::string::npos) << messages_[0];
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.SetInt("later", 1);
  EXPECT_EQ(OnDisk("cash"), 100);
  EXPECT_EQ(OnDisk("total"), 100);
  EXPECT_EQ(OnDisk("later"), 1);
}

TEST_F(PrefsBatchTest, AProcessKilledInsideABatchLeavesNoneOfIt) {
  { Open().SetInt("x", 1); }
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    PreferenceStore store = Open();
    store.Begin();
    store.SetInt("x", 2);
    store.SetInt("y", 2);
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(OnDisk("x"), 1);
  EXPECT_EQ(OnDisk("y"), -1);
}

TEST_F(PrefsBatchTest, AStoreClosedInsideABatchKeepsIt) {
  {
    PreferenceStore store = Open();
    store.Begin();
    store.SetInt("x", 7);
  }
  EXPECT_EQ(OnDisk("x"), 7);
}

TEST(PrefsBatchInMemory, ReadsAndCommitsWithoutAFile) {
  PreferenceStore store = PreferenceStore::InMemory();
  store.Begin();
  store.SetString("t", "v");
  store.DeleteAll();
  store.SetInt("n", 1);
  store.Commit();
  EXPECT_FALSE(store.HasKey("t"));
  EXPECT_EQ(store.GetInt("n"), 1);
}

}  // namespace
}  // namespace hb
