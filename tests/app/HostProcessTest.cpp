// The game executable as a player starts it: the window decision, a real
// window under a virtual X server (skipped where there is none), and what
// that window shows.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <stb/stb_image.h>

namespace hb {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string output;
};

// Runs a shell command line with a time limit; stdout and stderr together.
Result Shell(const std::string& command) {
  Result r;
  std::string line = "timeout 90 " + command + " 2>&1";
  FILE* p = popen(line.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n = 0;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Each test process starts its search for a free display number elsewhere,
// so that parallel runs do not race for the same one.
std::string XvfbRun() {
  return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 20000) + " -s '-screen 0 1280x720x24' ";
}

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0; }

class HostProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("hb-app-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Leak reports of X and GL libraries are not ours to judge; no sound card either.
    env = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy HOOFBEAT_DATA_DIR='" + dir.string() + "/data' ";
    game = std::string("'") + HB_HOOFBEAT + "' --scenes '" + HB_TEST_DIR + "/app/scenes' --scene WindowShowcase";
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Windowed(const std::string& args, const std::string& moreEnv = "") {
    return XvfbRun() + "env " + env + moreEnv + " " + game + " " + args;
  }

  fs::path dir;
  std::string env, game;
};

TEST_F(HostProcessTest, NoDisplayMeansNoWindow) {
  Result r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + env + game + " --has-window");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("no window"), std::string::npos) << r.output;
}

TEST_F(HostProcessTest, UnreachableDisplayFallsBackToHeadless) {
  Result r = Shell("env DISPLAY=:31999 SDL_VIDEODRIVER=x11 " + env + game + " --frames 5");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
}

// The window, GL, audio and UI libraries load only for a windowed run.
TEST_F(HostProcessTest, HelpAndHeadlessRunsLoadNoWindowLibraries) {
  for (const char* args : {"--help", "--headless --frames 3"}) {
    Result r = Shell("env LD_DEBUG=files " + env + game + " " + args);
    EXPECT_EQ(r.code, 0) << args << "\n" << r.output;
    EXPECT_NE(r.output.find("libc.so"), std::string::npos) << "no loader trace for " << args;
    for (const char* lib : {"libhoofbeat_windowed", "libSDL2", "libepoxy", "libGL", "libasound", "libpulse"})
      EXPECT_EQ(r.output.find(lib), std::string::npos) << args << " loaded " << lib;
  }
}

// Without its windowed host beside it the game says so and plays headless;
// the host is looked for beside the executable only, not where it is started.
TEST_F(HostProcessTest, MissingWindowedHostIsNamedAndTheGameRunsHeadless) {
  fs::path alone = dir / "alone";
  fs::create_directories(alone);
  fs::copy_file(HB_HOOFBEAT, alone / "hoofbeat");
  fs::permissions(alone / "hoofbeat", fs::perms::owner_all);
  std::string moved = game;
  moved.replace(1, std::string(HB_HOOFBEAT).size(), (alone / "hoofbeat").string());
  // Started from the folder that does hold one.
  std::string here = "env -C '" + fs::path(HB_HOOFBEAT).parent_path().string() + "' ";
  Result r = Shell(here + "DISPLAY=:31999 " + env + moved + " --frames 3");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("windowed host " + (alone / "libhoofbeat_windowed.so").string() + " cannot be loaded"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
  r = Shell(here + env + moved + " --has-window");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("no window: the windowed host"), std::string::npos) << r.output;
}

TEST_F(HostProcessTest, VirtualDisplayOffersAWindow) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  Result r = Shell(Windowed("--has-window"));
  EXPECT_EQ(r.code, 0) << r.output;
}

TEST_F(HostProcessTest, WindowedRunDrawsSceneAndUi) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path shot = dir / "shot.png";
  Result r = Shell(Windowed("--seconds 2", "HOOFBEAT_SCREENSHOT='" + shot.string() + "'"));
  ASSERT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(r.output.find("running headless"), std::string::npos) << r.output;
  ASSERT_TRUE(fs::exists(shot)) << r.output;

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  auto at = [&](int x, int y) {  // from the top-left, as the picture stores it
    const unsigned char* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // The sky above the horizon: between the camera's background (a little
  // deeper overhead) and the pale horizon it fades to.
  auto sky = at(640, 150);
  const std::array<int, 3> zenith{47, 94, 188}, horizon{153, 179, 228};
  for (int c = 0; c < 3; ++c) {
    EXPECT_GE(sky[c], zenith[c] - 2) << "channel " << c;
    EXPECT_LE(sky[c], horizon[c] + 2) << "channel " << c;
  }
  EXPECT_GT(sky[2], sky[1]);
  EXPECT_GT(sky[1], sky[0]);
  // The red cube, lit, left of the centre.
  auto cube = at(450, 370);
  EXPECT_GT(cube[0], 120);
  EXPECT_LT(cube[1], 60);
  EXPECT_LT(cube[2], 60);
  // The green marker image, 40 units in from the bottom-left corner.
  auto marker = at(90, 720 - 90);
  EXPECT_EQ(marker, (std::array<int, 3>{0, 255, 0}));
  // The health bar is filled to 60 % of its 300 units: red, then its dark back.
  auto filled = at(20 + 150, 35);
  auto empty = at(20 + 250, 35);
  EXPECT_GT(filled[0], 200);
  EXPECT_LT(empty[0], 60);
  stbi_image_free(px);
}

}  // namespace
}  // namespace hb
