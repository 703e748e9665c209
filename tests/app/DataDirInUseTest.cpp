// A second game on a data dir in use says so and leaves the dir alone.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/DataDirLock.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Also when the lock file was deleted while the first game runs: the lock is
// the first game's for as long as it runs.
TEST(DataDirInUse, SecondGameExitsWithoutTouchingTheDir) {
  for (const bool deleteLockFile : {false, true}) {
    SCOPED_TRACE(deleteLockFile ? "lock file deleted" : "lock file kept");
    const fs::path dir = fs::path(::testing::TempDir()) / ("hb-inuse-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string error;
    auto lock = DataDirLock::Acquire(dir.string(), error);
    ASSERT_TRUE(lock) << error;
    std::ofstream(dir / "prefs.sqlite") << "the first game's";
    if (deleteLockFile) ASSERT_TRUE(fs::remove(dir / "hoofbeat.lock"));

    const std::string command = std::string("'") + HB_HOOFBEAT + "' --headless --frames 5 --data-dir '" +
                                dir.string() + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_TRUE(p);
    std::string output;
    std::array<char, 4096> buf{};
    for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) output.append(buf.data(), n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output, "hoofbeat: the data dir " + dir.string() + " is in use by another running game; exiting\n");

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    if (deleteLockFile) EXPECT_EQ(names, (std::vector<std::string>{"prefs.sqlite"}));
    else EXPECT_EQ(names, (std::vector<std::string>{"hoofbeat.lock", "prefs.sqlite"}));
    std::ifstream in(dir / "prefs.sqlite");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the first game's");
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace hb
