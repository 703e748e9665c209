#include "engine/prefs/DataDirLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

class DataDirLockTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = tmp_.path + "/data"; }
  // Forks a process that takes the lock and waits to be killed; false when it could not take it.
  bool HoldInChild() {
    int ready[2];
    if (pipe(ready) != 0) return false;
    child_ = fork();
    if (child_ == 0) {
      std::string error;
      auto lock = DataDirLock::Acquire(dir_, error);
      char c = lock && lock->held() ? 'y' : 'n';
      (void)!write(ready[1], &c, 1);
      pause();
      _exit(0);
    }
    char c = 0;
    const bool held = read(ready[0], &c, 1) == 1 && c == 'y';
    close(ready[0]);
    close(ready[1]);
    return held;
  }
  void KillChild() {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  test::TempDir tmp_{"hb-lock"};
  std::string dir_;
  pid_t child_ = -1;
};

TEST_F(DataDirLockTest, OneHolderAtATimeAndReleasedWithTheHolder) {
  std::string error;
  auto first = DataDirLock::Acquire(dir_, error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(first->held());
  EXPECT_TRUE(fs::is_directory(dir_));

  // Even the process that already holds the lock is refused a second one.
  EXPECT_FALSE(DataDirLock::Acquire(dir_, error));
  EXPECT_EQ(error, "the data dir " + dir_ + " is in use by another running game");

  DataDirLock moved = std::move(*first);
  first.reset();  // the moved-from lock releases nothing
  EXPECT_FALSE(DataDirLock::Acquire(dir_, error));
  { DataDirLock gone = std::move(moved); }
  // The returned lock is a temporary, released again at the end of the statement.
  EXPECT_TRUE(DataDirLock::Acquire(dir_, error)) << error;
}

// The lock keeps another process out, and a holder killed outright leaves
// no stale lock behind.
TEST_F(DataDirLockTest, KeepsASecondProcessOutUntilTheFirstDies) {
  ASSERT_TRUE(HoldInChild());
  std::string error;
  EXPECT_FALSE(DataDirLock::Acquire(dir_, error));
  EXPECT_NE(error.find("in use by another running game"), std::string::npos);
  KillChild();
  EXPECT_TRUE(DataDirLock::Acquire(dir_, error)) << error;
}

// The lock lives as long as its holder, whatever happens to the lock file's
// name: deleted, or deleted and made anew, a second process is still kept
// out, and a refused one creates nothing in the dir.
TEST_F(DataDirLockTest, HoldsWhileTheLockFileIsDeletedOrReplaced) {
  ASSERT_TRUE(HoldInChild());
  const fs::path file = fs::path(dir_) / "hoofbeat.lock";
  ASSERT_TRUE(fs::exists(file));

  std::string error;
  ASSERT_TRUE(fs::remove(file));
  EXPECT_FALSE(DataDirLock::Acquire(dir_, error));
  EXPECT_EQ(error, "the data dir " + dir_ + " is in use by another running game");
  EXPECT_FALSE(fs::exists(file));

  { std::ofstream(file) << "someone else's"; }
  error.clear();
  EXPECT_FALSE(DataDirLock::Acquire(dir_, error));
  EXPECT_EQ(error, "the data dir " + dir_ + " is in use by another running game");

  KillChild();
  auto after = DataDirLock::Acquire(dir_, error);
  EXPECT_TRUE(after && after->held()) << error;
}

// A lock file that is a symbolic link is not followed: nothing is created
// outside the dir, and the dir is still locked.
TEST_F(DataDirLockTest, ALinkedLockFileIsNotFollowed) {
  fs::create_directories(dir_);
  const fs::path outside = fs::path(dir_).parent_path() / "elsewhere.lock";
  fs::create_symlink(outside, fs::path(dir_) / "hoofbeat.lock");
  std::string error;
  auto first = DataDirLock::Acquire(dir_, error);
  ASSERT_TRUE(first && first->held()) << error;
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(DataDirLock::Acquire(dir_, error));
}

}  // namespace
}  // namespace hb
