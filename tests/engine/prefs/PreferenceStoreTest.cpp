#include "engine/prefs/PreferenceStore.h"

#include "support/PrefsFixture.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace hb {
namespace {

namespace fs = std::filesystem;

// Reads in binary so the bytes can be compared exactly. A file that cannot be opened reads as an
// empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// next reader opens the file.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs raw SQL on a file, bypassing the store (foreign writers, locks).
struct RawDb {
  // Owned by this object and closed with it, which also ends any lock it still holds.
  sqlite3* db = nullptr;
  explicit RawDb(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~RawDb() { sqlite3_close(db); }
  int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

class PrefsFileTest : public test::PrefsFixture {};

// Runs `body` in a forked child that opens its own store; returns its exit status.
int RunChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same behaviour is owed by the in-memory store and the file store.
class StoreSemantics : public PrefsFileTest, public ::testing::WithParamInterface<bool> {
 protected:
  PreferenceStore Make() { return GetParam() ? Open() : PreferenceStore::InMemory(); }
};

TEST_P(StoreSemantics, AbsentKeysReadTheCallersDefault) {
  PreferenceStore s = Make();
  EXPECT_EQ(s.GetInt("CUNLOCKEDLEVELS"), 0);
  EXPECT_EQ(s.GetInt("Sound", 1), 1);
  EXPECT_EQ(s.GetString("UserName"), "");
  EXPECT_EQ(s.GetString("UserName", "guest"), "guest");
  EXPECT_FALSE(s.HasKey("claimer1"));
  // Asking for a missing key is normal use and is not logged.
  EXPECT_TRUE(messages_.empty());
}

TEST_P(StoreSemantics, ValuesRoundTripExactly) {
  PreferenceStore s = Make();
  // The length is given because construction from a plain literal would stop at the NUL.
  const std::string nul("a\0b", 3);
  const std::string longText(100000, 'x');
  for (int v : {INT_MIN, -1, 0, 1, INT_MAX}) {
    s.SetInt("n", v);
    // The default of 42 is none of the stored values, so a lost value cannot pass for a stored
    // one.
    EXPECT_EQ(s.GetInt("n", 42), v);
  }
  s.SetString("empty", "");
  s.SetString("utf8", "Ünïcødé name ✓");
  s.SetString("nul", nul);
  s.SetString("long", longText);
  s.SetInt("", 5);                 // odd keys are still keys
  s.SetInt(nul, 6);
  EXPECT_TRUE(s.HasKey("empty"));
  // An empty string is a stored value; the default is for absent keys only.
  EXPECT_EQ(s.GetString("empty", "def"), "");
  EXPECT_EQ(s.GetString("utf8"), "Ünïcødé name ✓");
  EXPECT_EQ(s.GetString("nul"), nul);
  EXPECT_EQ(s.GetString("long"), longText);
  EXPECT_EQ(s.GetInt(""), 5);
  EXPECT_EQ(s.GetInt(nul), 6);
  EXPECT_EQ(s.GetInt("a"), 0);  // the key before the NUL is a different key
}

TEST_P(StoreSemantics, KeysAreCaseSensitive) {
  PreferenceStore s = Make();
  s.SetInt("sound", 1);
  // The default of 7 shows that the capitalised key is still absent and not mapped to the
  // lower-case one.
  EXPECT_EQ(s.GetInt("Sound", 7), 7);
  EXPECT_FALSE(s.HasKey("SOUND"));
  s.SetInt("Sound", 0);
  EXPECT_EQ(s.GetInt("sound"), 1);
  EXPECT_EQ(s.GetInt("Sound", 7), 0);
}

TEST_P(StoreSemantics, ASetReplacesTheTypeAndTheOtherTypeReadsDefault) {
  PreferenceStore s = Make();
  s.SetInt("k", 12);
  // A value of the other type reads as if absent, with no conversion between number and text,
  // although HasKey still finds the key.
  EXPECT_EQ(s.GetString("k", "def"), "def");
  s.SetString("k", "12");
  EXPECT_TRUE(s.HasKey("k"));
  EXPECT_EQ(s.GetInt("k", -1), -1);  // a text that looks like a number is still a text
  EXPECT_EQ(s.GetString("k"), "12");
  s.SetInt("k", 3);
  EXPECT_EQ(s.GetInt("k"), 3);
  EXPECT_EQ(s.GetString("k", "def"), "def");
}

TEST_P(StoreSemantics, DeleteKeyAndDeleteAll) {
  PreferenceStore s = Make();
  s.SetInt("a", 1);
  s.SetString("b", "two");
  s.SetInt("c", 3);
  s.DeleteKey("b");
  // Deleting a key that does not exist has no effect and, as the last check shows, logs nothing.
  s.DeleteKey("never-there");
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_EQ(s.GetString("b", "gone"), "gone");
  EXPECT_EQ(s.GetInt("a"), 1);
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("a"));
  EXPECT_FALSE(s.HasKey("c"));
  s.SetInt("a", 9);  // usable after a clear
  EXPECT_EQ(s.GetInt("a"), 9);
  EXPECT_TRUE(messages_.empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreSemantics, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "InMemory"; });

TEST_F(PrefsFileTest, ValuesWrittenByAnotherProcessSurviveReopen) {
  // The child runs in its own process, so whatever the parent reads afterwards can only have come
  // from the file.
  int rc = RunChild([&] {
    PreferenceStore s(path_);
    // A distinct exit status tells a store that could not use the file apart from a child that
    // crashed.
    if (!s.persistent()) return 10;
    s.SetInt("CUNLOCKEDLEVELS", 4);
    s.SetInt("CTOTALCASH", -200);
    s.SetString("UserName", "Rider");
    s.SetString("asText", "123");
    s.SetInt("replaced", 1);
    // Leaves one row for the key with the new type; the old number must not come back on
    // reopening.
    s.SetString("replaced", "now text");
    s.SetInt("deleted", 5);
    s.DeleteKey("deleted");
    return 0;
  });
  ASSERT_EQ(rc, 0);

  {
    PreferenceStore s = Open();
    ASSERT_TRUE(s.persistent());
    EXPECT_EQ(s.GetInt("CUNLOCKEDLEVELS"), 4);
    EXPECT_EQ(s.GetInt("CTOTALCASH"), -200);
    EXPECT_EQ(s.GetString("UserName"), "Rider");
    EXPECT_EQ(s.GetInt("asText", -1), -1);
    EXPECT_EQ(s.GetString("asText"), "123");
    EXPECT_EQ(s.GetString("replaced"), "now text");
    EXPECT_EQ(s.GetInt("replaced", -1), -1);
    EXPECT_FALSE(s.HasKey("deleted"));
    // The block closes this store afterwards, so the next one shows that the clearing itself was
    // saved.
    s.DeleteAll();
  }
  PreferenceStore again = Open();
  EXPECT_FALSE(again.HasKey("CUNLOCKEDLEVELS"));
  EXPECT_FALSE(again.HasKey("UserName"));
  EXPECT_TRUE(messages_.empty());
}

// A child writes k0, k1, ... and reports each index through a pipe once the
// set has returned; the parent kills it mid-stream. Every reported value must
// be in the file. Three rounds on the same file, so later rounds also start
// from a log left behind by a killed writer.
TEST_F(PrefsFileTest, SigkillMidWritesLosesNoReturnedSet) {
  // Enough sets for the kill to land in a steady stream of writes and not during start-up.
  constexpr uint32_t kKillAfter = 3000;
  std::vector<uint32_t> committed;
  // Keys and values are computed from the round and the index, so the parent can check them
  // without receiving them: round 2, index 10 gives key "r2k10" and the number 32. Odd indices use
  // the same key form but hold text.
  auto intKey = [](int round, uint32_t i) { return "r" + std::to_string(round) + "k" + std::to_string(i); };
  auto intValue = [](int round, uint32_t i) { return static_cast<int>(i) * 3 + round; };
  auto textValue = [](uint32_t i) { return "value " + std::to_string(i); };

  for (int round = 0; round < 3; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child only writes. The parent in turn closes its copy of the writing end, because read
      // reports the end of the stream only when no writer is left.
      close(fds[0]);
      PreferenceStore s(path_);
      if (!s.persistent()) _exit(10);
      // The bound merely ends a child that is never killed; its normal exit then fails the signal
      // check below.
      for (uint32_t i = 0; i < 10'000'000; ++i) {
        if (i % 2 == 0) s.SetInt(intKey(round, i), intValue(round, i));
        else s.SetString(intKey(round, i), textValue(i));
        // Written after the key and before the report, so "last" is never behind an index the
        // parent has been told about.
        s.SetInt("last", static_cast<int>(i));
        // A pipe write this small is not split, so the parent reads whole indices even if the
        // child dies right after it.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(11);
      }
      _exit(0);
    }
    close(fds[1]);
    uint32_t reported = 0, index = 0;
    bool killed = false, inOrder = true;
    // Reading goes on after the kill until the pipe is empty, because an index sent before the
    // child died is a promise too.
    while (read(fds[0], &index, sizeof index) == sizeof index) {
      inOrder = inOrder && index == reported;
      // Holds a count, one more than the highest index received.
      reported = index + 1;
      if (!killed && reported >= kKillAfter) {
        kill(pid, SIGKILL);
        killed = true;
      }
    }
    close(fds[0]);
    int status = 0;
    // Reaps the child, so it is certainly gone before the parent opens the file.
    waitpid(pid, &status, 0);
    // Proves that the child died from the kill; had it stopped by itself, the round would not test
    // an interrupted write.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own, status " << status;
    ASSERT_TRUE(inOrder);
    ASSERT_GE(reported, kKillAfter);
    committed.push_back(reported);

    PreferenceStore s = Open();
    ASSERT_TRUE(s.persistent());
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    int last = s.GetInt("last", -1);
    // The child may die after storing "last" and before reporting it, so the file can be one index
    // ahead. With 3000 reports, "last" is 2999 or 3000.
    EXPECT_TRUE(last == static_cast<int>(reported) - 1 || last == static_cast<int>(reported))
        << "last " << last << ", reported " << reported;
    // Earlier rounds are checked again, since recovering from a later kill must not lose older
    // keys either.
    for (int r = 0; r <= round; ++r) {
      // Losses are counted and checked once per round, giving one message instead of thousands.
      uint32_t missing = 0;
      for (uint32_t i = 0; i < committed[r]; ++i) {
        bool ok = i % 2 == 0 ? s.GetInt(intKey(r, i), INT_MIN) == intValue(r, i)
                             : s.GetString(intKey(r, i)) == textValue(i);
        missing += ok ? 0 : 1;
      }
      EXPECT_EQ(missing, 0u) << "round " << r << " of " << committed[r] << " reported sets";
    }
  }
}

// The name becomes part of the test's name, so it has to be made of letters and digits. The
// function creates the broken file at the path it is given.
struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
};

class CorruptFileTest : public PrefsFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(CorruptFileTest, IsMovedAsideAndAFreshStoreStarts) {
  GetParam().make(path_);
  // Taken before the store opens the file, to show later that the moved copy is the same byte for
  // byte.
  const std::string original = ReadFile(path_);
  {
    PreferenceStore s = Open();
    ASSERT_TRUE(s.persistent());
    EXPECT_TRUE(Logged("moved it to " + path_ + ".corrupt-1")) << (messages_.empty() ? "" : messages_.front());
    EXPECT_FALSE(s.HasKey("CTOTALCASH"));
    // Written to the new file under the old name; the second store below must find it there.
    s.SetInt("CTOTALCASH", 700);
  }
  const std::string moved = ReadFile(path_ + ".corrupt-1");
  EXPECT_TRUE(moved == original) << "moved file changed: " << moved.size() << " bytes, was " << original.size();
  PreferenceStore s = Open();
  EXPECT_EQ(s.GetInt("CTOTALCASH"), 700);
  // The count stays at one, so the second open found a healthy file and had nothing to report.
  EXPECT_EQ(messages_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFileTest,
    ::testing::Values(
        BadFile{"RandomBytes",
                [](const std::string& p) {
                  std::string bytes(8192, '\0');
                  // A fixed formula in place of real randomness, so every run sees the same bytes,
                  // beginning with 13 and 151.
                  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
                  WriteFile(p, bytes);
                }},
        BadFile{"PlainText", [](const std::string& p) { WriteFile(p, "CTOTALCASH=100\nMusic=0\n"); }},
        BadFile{"HeaderThenGarbage",
                [](const std::string& p) { WriteFile(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\xab')); }},
        BadFile{"DamagedPages",
                [](const std::string& p) {
                  {
                    PreferenceStore s(p);
                    // Enough rows for the file to grow past the 12288 bytes needed below.
                    for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(40, 'v'));
                  }  // closing the last connection folds the log into the file
                  std::string bytes = ReadFile(p);
                  ASSERT_GT(bytes.size(), 3 * 4096u);
                  // Overwrites bytes 4096 to 12287 and leaves the start with the SQLite header
                  // intact, so the damage lies behind a header that still looks right.
                  for (size_t i = 4096; i < 3 * 4096; ++i) bytes[i] = '\x5a';
                  WriteFile(p, bytes);
                }},
        BadFile{"ForeignTableShape",
                [](const std::string& p) {
                  RawDb raw(p);
                  // This is a healthy database whose table has the expected name but other
                  // columns, and it is set aside like a broken one.
                  ASSERT_EQ(raw.Exec("CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT)"), SQLITE_OK);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, EarlierCorruptCopiesAreKept) {
  WriteFile(path_, "first broken file");
  { PreferenceStore s = Open(); }
  // Clears away the fresh store that replaced the first broken file, so a second broken file can
  // take its place.
  fs::remove(path_);
  WriteFile(path_, "second broken file");
  { PreferenceStore s = Open(); }
  EXPECT_EQ(ReadFile(path_ + ".corrupt-1"), "first broken file");
  // The first copy's name is taken, so the number goes up and the older copy is not overwritten.
  EXPECT_EQ(ReadFile(path_ + ".corrupt-2"), "second broken file");
}

TEST_F(PrefsFileTest, ForeignValuesInTheFileReadAsAbsent) {
  {
    RawDb raw(path_);
    // The value column has no declared type, so SQLite keeps each value's own type. 1099511627776
    // is 2 to the power of 40, too large for an int.
    ASSERT_EQ(raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                       "INSERT INTO prefs VALUES('big', 1099511627776), ('real', 1.5), ('blob', x'0102'),"
                       "('null', NULL), ('ok', 5), ('text', 'hi');"),
              SQLITE_OK);
  }
  PreferenceStore s = Open();
  ASSERT_TRUE(s.persistent());
  // The four are the large number, the real, the blob and the null; the int and the text load
  // normally.
  EXPECT_TRUE(Logged("ignored 4"));
  for (const char* key : {"big", "real", "blob", "null"}) {
    EXPECT_FALSE(s.HasKey(key)) << key;
    EXPECT_EQ(s.GetInt(key, -1), -1) << key;
  }
  EXPECT_EQ(s.GetInt("ok"), 5);
  EXPECT_EQ(s.GetString("text"), "hi");
  // An ignored row does not block its key: a set replaces it.
  s.SetInt("big", 3);
  EXPECT_EQ(s.GetInt("big"), 3);
  // Unusable values in a table of the right shape do not make the file corrupt, so it stays in
  // place.
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

TEST_F(PrefsFileTest, UnopenablePathKeepsServingFromMemory) {
  fs::create_directory(path_);  // a directory where the file should be
  PreferenceStore s = Open();
  // The store reports that nothing will be saved, yet sets and reads keep working for this run.
  EXPECT_FALSE(s.persistent());
  EXPECT_TRUE(Logged("cannot open " + path_));
  s.SetInt("Music", 1);
  s.SetString("UserName", "Rider");
  EXPECT_EQ(s.GetInt("Music"), 1);
  EXPECT_EQ(s.GetString("UserName"), "Rider");
  EXPECT_TRUE(fs::is_directory(path_));  // not mistaken for a corrupt file
  EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
}

TEST_F(PrefsFileTest, MissingDataDirectoryIsCreated) {
  // Set before the first Open, which uses the path as it stands at that moment. Two directory
  // levels are missing, so both have to be created.
  path_ = dir_ + "/nested/data/prefs.sqlite";
  { Open().SetInt("Once", 1); }
  // The first store was a temporary and is already closed, so this value comes from the file.
  EXPECT_EQ(Open().GetInt("Once"), 1);
  EXPECT_TRUE(messages_.empty());
}

// Another process holds the write lock: the set fails, the game keeps the
// value, and the next change after the lock is gone saves everything.
TEST_F(PrefsFileTest, FailedWriteIsKeptAndSavedWithTheNextChange) {
  PreferenceStore s = Open();
  s.SetInt("before", 1);
  {
    RawDb other(path_);
    // The store is already open at this point; the lock blocks its writes, not its start.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    s.SetInt("PlayerCash", 500);
    // A delete that fails must be remembered as well, or the key would come back when the file is
    // next opened.
    s.DeleteKey("before");
    EXPECT_TRUE(Logged("could not store 'PlayerCash'"));
    EXPECT_EQ(messages_.size(), 1u);  // one report per outage, not per set
    EXPECT_EQ(s.GetInt("PlayerCash"), 500);
    other.Exec("ROLLBACK");
  }
  // This set triggers the retry: it saves the pending value and the pending delete along with its
  // own key.
  s.SetString("UserName", "Rider");
  EXPECT_TRUE(Logged("writing works again"));

  // The first store is still open, so these values were committed by the set and not by closing.
  PreferenceStore reopened(path_);
  EXPECT_EQ(reopened.GetInt("PlayerCash"), 500);
  EXPECT_EQ(reopened.GetString("UserName"), "Rider");
  EXPECT_FALSE(reopened.HasKey("before"));
}

// Two stores on one file: a store recovering from a failed write rewrites
// only what it changed, so the other's committed keys survive, and a pending
// DeleteAll removes only the keys this store had.
TEST_F(PrefsFileTest, RecoveryNeverDeletesAnotherWritersKeys) {
  PreferenceStore a = Open();
  a.SetInt("mine", 1);
  // Opened once "mine" is in the file. From here on, neither store is told about the other's later
  // changes.
  PreferenceStore b(path_);
  // Runs the body while a third connection holds the write lock, so every change made in it fails
  // to reach the file. The rollback then lets writers in again.
  auto whileLocked = [&](const std::function<void()>& body) {
    RawDb locker(path_);
    ASSERT_EQ(locker.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    body();
    locker.Exec("ROLLBACK");
  };
  // Leaves store a with a pending change while store b goes on to write its own keys.
  whileLocked([&] { a.SetInt("blocked", 7); });
  b.SetInt("cash", 500);
  b.SetString("name", "Star");
  a.SetInt("after", 2);  // saves the blocked change too
  {
    PreferenceStore c(path_);
    EXPECT_EQ(c.GetInt("cash"), 500);
    EXPECT_EQ(c.GetString("name"), "Star");
    EXPECT_EQ(c.GetInt("blocked"), 7);
    EXPECT_EQ(c.GetInt("after"), 2);
    EXPECT_EQ(c.GetInt("mine"), 1);
  }

  // The clearing cannot be written yet. Store a knows "mine", "blocked" and "after", but not the
  // keys from b.
  whileLocked([&] { a.DeleteAll(); });
  b.SetInt("later", 3);
  // Carries out the pending clearing before adding its own key. Emptying the whole table at this
  // point would lose "cash", "name" and "later".
  a.SetInt("fresh", 4);
  PreferenceStore c(path_);
  EXPECT_FALSE(c.HasKey("mine"));
  EXPECT_FALSE(c.HasKey("blocked"));
  EXPECT_EQ(c.GetInt("fresh"), 4);
  EXPECT_EQ(c.GetInt("cash"), 500);
  EXPECT_EQ(c.GetString("name"), "Star");
  EXPECT_EQ(c.GetInt("later"), 3);
}

// Six processes opening and writing one file at once: every key each was
// told is stored is there afterwards.
TEST_F(PrefsFileTest, SixConcurrentWritersLoseNoKey) {
  // 6 times 35 gives 210 keys, each written through a newly opened store.
  constexpr int kWriters = 6, kKeys = 35;
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      // Each key in a store of its own: opening meets the others' locks too.
      bool allPersistent = true;
      for (int k = 0; k < kKeys; ++k) {
        PreferenceStore s(path_, [](std::string_view) {});
        // Values are unique because k stays below 100: writer 3, key 7 stores 307.
        s.SetInt("w" + std::to_string(w) + "k" + std::to_string(k), w * 100 + k);
        allPersistent = allPersistent && s.persistent();
      }
      // Tells the parent whether any store fell back to memory, which would explain a missing key.
      _exit(allPersistent ? 0 : 1);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  PreferenceStore s(path_);
  int missing = 0;
  for (int w = 0; w < kWriters; ++w)
    for (int k = 0; k < kKeys; ++k)
      if (s.GetInt("w" + std::to_string(w) + "k" + std::to_string(k), -1) != w * 100 + k) ++missing;
  EXPECT_EQ(missing, 0);
}

// Root ignores permission bits: a test run as root gives up its effective uid
// for one thread (the raw call changes only the calling thread) to meet a
// read-only dir the way a player would.
void WithoutRoot(const std::function<void()>& body) {
  // An ordinary user already meets the permission bits, so no thread is needed.
  if (geteuid() != 0) {
    body();
    return;
  }
  std::thread t([&] {
    // The -1 arguments leave the real and saved uid alone, which is what allows uid 0 to be taken
    // back after the body.
    ASSERT_EQ(syscall(SYS_setresuid, -1, 65534, -1), 0);
    body();
    syscall(SYS_setresuid, -1, 0, -1);
  });
  // Joining here keeps the caller's captured variables alive for the body and means that no two
  // threads use the fixture at once.
  t.join();
}

TEST_F(PrefsFileTest, ReadOnlyDataDirShowsSavedValuesAndKeepsChangesInMemory) {
  {
    PreferenceStore s = Open();
    s.SetInt("cash", 500);
    s.SetString("name", "Star");
  }
  using fs::perms;
  const perms readable = perms::owner_read | perms::group_read | perms::others_read;
  // The execute bits keep the directory passable, so the file can still be opened by path. Without
  // the write bit no file can be added beside it, which SQLite's log would need.
  fs::permissions(dir_, readable | perms::owner_exec | perms::group_exec | perms::others_exec);
  fs::permissions(path_, readable);
  WithoutRoot([&] {
    PreferenceStore s = Open();
    EXPECT_TRUE(s.readOnly());
    EXPECT_FALSE(s.persistent());
    EXPECT_EQ(s.GetInt("cash"), 500);
    EXPECT_EQ(s.GetString("name"), "Star");
    s.SetInt("cash", 900);
    s.SetInt("new", 1);
    s.DeleteKey("name");
    EXPECT_EQ(s.GetInt("cash"), 900);
    EXPECT_EQ(s.GetInt("new"), 1);
    EXPECT_FALSE(s.HasKey("name"));
  });
  // Three changes were made, but only one message is logged for the whole run.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(Logged(path_ + " cannot be written")) << messages_[0];
  EXPECT_TRUE(Logged("saved values are readable, changes are kept in memory for this run")) << messages_[0];
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  // Opening read-only must leave no log or other side file in the directory.
  EXPECT_EQ(names, std::vector<std::string>{"prefs.sqlite"});

  // Gives write access back, both for the ordinary store below and so that TearDown can delete the
  // directory's contents.
  fs::permissions(dir_, perms::owner_all);
  fs::permissions(path_, perms::owner_read | perms::owner_write);
  PreferenceStore after(path_);
  // The file still has 500: the 900 and the other changes lived only in the read-only store.
  EXPECT_EQ(after.GetInt("cash"), 500);
  EXPECT_EQ(after.GetString("name"), "Star");
  EXPECT_FALSE(after.HasKey("new"));
}

TEST_F(PrefsFileTest, WriteAheadLogStaysSmallAndIsFoldedInOnClose) {
  uintmax_t largest = 0;
  {
    PreferenceStore s = Open();
    for (int i = 0; i < 3000; ++i) {
      // Overwrites 200 keys 15 times each, so the log keeps growing while the stored data stays
      // small.
      s.SetString("key" + std::to_string(i % 200), std::string(100, char('a' + i % 26)));
      std::error_code ec;
      // The error_code form does not throw when there is no log file at the moment; such a sample
      // is skipped.
      const uintmax_t size = fs::file_size(path_ + "-wal", ec);
      if (!ec) largest = std::max(largest, size);
    }
  }
  // Proves that a log was seen at all, without which the limit of 1 MiB below would hold
  // trivially.
  EXPECT_GT(largest, 0u);
  EXPECT_LE(largest, uintmax_t{1} << 20);
  std::error_code ec;
  EXPECT_TRUE(!fs::exists(path_ + "-wal") || fs::file_size(path_ + "-wal", ec) == 0);
  PreferenceStore reopened(path_);
  // Key 199 was last written at i = 2999, because 2999 % 200 is 199. 2999 % 26 is 9, so the text
  // is made of the letter j.
  EXPECT_EQ(reopened.GetString("key199"), std::string(100, char('a' + 2999 % 26)));
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

// A store in a link's place is refused whatever the link points at: nothing
// is created or written outside the data dir, what the link points at is
// left as it was, and the game runs on from memory.
TEST_F(PrefsFileTest, AStoreThatIsALinkIsRefused) {
  const std::string outside = dir_ + "-outside";
  fs::create_directory(outside);
  {
    PreferenceStore elsewhere(outside + "/theirs.sqlite");
    elsewhere.SetInt("CTOTALCASH", 900);
  }
  const std::string theirs = ReadFile(outside + "/theirs.sqlite");
  WriteFile(dir_ + "/inside.sqlite", "");
  const struct {
    const char* name;
    std::string target;
  } cases[] = {
      {"dangling", outside + "/made-by-us.sqlite"},
      {"to another store", outside + "/theirs.sqlite"},
      {"within the dir", dir_ + "/inside.sqlite"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages_.clear();
    fs::remove(path_);
    fs::create_symlink(c.target, path_);
    {
      PreferenceStore s = Open();
      EXPECT_FALSE(s.persistent());
      EXPECT_FALSE(s.readOnly());
      EXPECT_FALSE(s.HasKey("CTOTALCASH"));  // not read through the link either
      s.SetInt("CTOTALCASH", 5);
      EXPECT_EQ(s.GetInt("CTOTALCASH"), 5);
    }
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "prefs: " + path_ +
                                " is a symbolic link, not a file in the data dir; it is left alone and preferences "
                                "are kept in memory for this run");
    EXPECT_TRUE(fs::is_symlink(path_));
  }
  EXPECT_FALSE(fs::exists(outside + "/made-by-us.sqlite"));
  EXPECT_EQ(ReadFile(outside + "/theirs.sqlite"), theirs);
  EXPECT_EQ(ReadFile(dir_ + "/inside.sqlite"), "");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(outside)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"theirs.sqlite"}));
  fs::remove_all(outside);
}

// A data dir reached through links is fine; only the store's own name is
// held to being a file. A linked log beside the store is not followed.
TEST_F(PrefsFileTest, LinksAboveTheStoreAreFollowedButNotALinkedLog) {
  fs::create_directory(dir_ + "/real");
  fs::create_directory_symlink(dir_ + "/real", dir_ + "/home");
  path_ = dir_ + "/home/prefs.sqlite";
  { Open().SetInt("Level_Num", 3); }
  EXPECT_EQ(Open().GetInt("Level_Num"), 3);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ + "/real/prefs.sqlite")));
  EXPECT_TRUE(messages_.empty());

  path_ = dir_ + "/real/other.sqlite";
  const std::string outside = dir_ + "-wal-target";
  fs::create_symlink(outside, path_ + "-wal");
  {
    PreferenceStore s = Open();
    EXPECT_FALSE(s.persistent());
    s.SetInt("Level_Num", 4);
  }
  EXPECT_TRUE(Logged("cannot open " + path_));
  EXPECT_FALSE(fs::exists(outside));
}

// Makes every connection opened meanwhile see a disk with room for `pages`
// pages in all.
class TinyDisk {
 public:
  explicit TinyDisk(int pages) {
    pages_ = pages;
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Limit));
  }
  ~TinyDisk() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Limit)); }
  TinyDisk(const TinyDisk&) = delete;
  TinyDisk& operator=(const TinyDisk&) = delete;

 private:
  static int Limit(sqlite3* db, char**, const sqlite3_api_routines*) {
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages_);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    return SQLITE_OK;
  }
  static inline int pages_ = 0;
};

// The disk fills up while the game runs and is still full at quit: each
// report names the cause, never what a rollback said after it.
TEST_F(PrefsFileTest, AFullDiskIsReportedAsTheCause) {
  { Open().SetInt("Level_Num", 1); }  // the store exists, a few pages
  const std::string big(64 * 1024, 'x');
  {
    TinyDisk disk(8);
    PreferenceStore s = Open();
    ASSERT_TRUE(s.persistent());
    s.SetString("big", big);
    s.SetInt("PlayerCash", 700);  // retried together with the big one
    s.Begin();
    s.SetInt("CTOTALCASH", 50);
    s.SetString("big2", big);
    s.Commit();
    EXPECT_EQ(s.GetString("big"), big);
    EXPECT_EQ(s.GetInt("PlayerCash"), 700);
  }
  ASSERT_GE(messages_.size(), 2u);
  EXPECT_EQ(messages_.front(), "prefs: " + path_ +
                                   ": could not store 'big' (database or disk is full); keeping it in memory and "
                                   "retrying with the next change");
  EXPECT_EQ(messages_.back(), "prefs: " + path_ + ": 4 change(s) could not be saved (database or disk is full)");
  for (const std::string& m : messages_) EXPECT_EQ(m.find("rollback"), std::string::npos) << m;

  PreferenceStore after = Open();
  EXPECT_EQ(after.GetInt("Level_Num"), 1);
  EXPECT_FALSE(after.HasKey("big"));
}

}  // namespace
}  // namespace hb
