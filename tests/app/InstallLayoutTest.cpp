#include "app/InstallLayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace hb {
namespace {

namespace fs = std::filesystem;

// A build folder on disk (the lookup compares folders, not spellings) and a
// symlink to it, as a build reached through a linked checkout has.
class InstallLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("hb-install-layout-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "build" / "app");
    fs::create_directory_symlink(root_ / "build", root_ / "linked-build");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Path(const std::string& rel) const { return (root_ / rel).string(); }

  fs::path root_;
};

TEST_F(InstallLayoutTest, ContentComesFromTheBuildTreeOnlyWhenRunFromIt) {
  const std::string build = Path("build/app"), source = "/src/hoofbeat/content";
  const std::string installed = "../share/hoofbeat/content";
  struct Case {
    std::string exeDir;
    std::string expected;
  };
  const Case cases[] = {
      {build, source},                                            // the build folder itself
      {Path("linked-build/app"), source},                         // the same folder through a symlink
      {Path("build/app/"), source},                               // spelled with a trailing slash
      {"/usr/games", "/usr/share/hoofbeat/content"},              // installed under /usr
      {"/opt/hb/bin", "/opt/hb/share/hoofbeat/content"},          // another prefix
      {"/stage/usr/games", "/stage/usr/share/hoofbeat/content"},  // staged under DESTDIR
      {Path("build"), Path("share/hoofbeat/content")},            // near the build folder is not in it
      {"", source},                                               // the executable's folder is unknown
  };
  for (const Case& c : cases) EXPECT_EQ(ContentDirFor(c.exeDir, build, source, installed), c.expected) << c.exeDir;
}

TEST_F(InstallLayoutTest, AMissingBuildFolderMeansInstalled) {
  // An installed game on a machine without the build: the compiled-in build path does not exist.
  EXPECT_EQ(ContentDirFor("/usr/games", "/nowhere/build/app", "/nowhere/content", "../share/hoofbeat/content"),
            "/usr/share/hoofbeat/content");
  EXPECT_EQ(ContentDirFor("/usr/games", "", "/nowhere/content", "../share/hoofbeat/content"),
            "/usr/share/hoofbeat/content");
}

TEST_F(InstallLayoutTest, WindowedModuleBesideTheExecutableThenInTheLibraryFolder) {
  EXPECT_EQ(WindowedModuleCandidates("/usr/games", "libm.so", "../lib/x86_64-linux-gnu/hoofbeat"),
            (std::vector<std::string>{"/usr/games/libm.so", "/usr/lib/x86_64-linux-gnu/hoofbeat/libm.so"}));
  EXPECT_EQ(WindowedModuleCandidates("/b/app", "libm.so", ""), (std::vector<std::string>{"/b/app/libm.so"}));
  EXPECT_TRUE(WindowedModuleCandidates("", "libm.so", "../lib/hoofbeat").empty());
}

TEST_F(InstallLayoutTest, ExecutableDirIsThisProcesssFolder) {
  const std::string dir = ExecutableDir();
  ASSERT_FALSE(dir.empty());
  std::error_code ec;
  EXPECT_TRUE(fs::equivalent(dir, fs::canonical("/proc/self/exe").parent_path(), ec)) << dir;
}

}  // namespace
}  // namespace hb
