// The windowed host in this process, on a real (virtual) display: overlays
// hold the game's input, the back key closes them, and a rewarded ad pays
// only when it ran to its end. Without a display the test runs itself again
// under xvfb-run, and is skipped where that is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include <SDL.h>
#include <stb/stb_image.h>

#include "app/GlWindow.h"
#include "app/WindowedHost.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/kit/ads/AdScreen.h"
#include "engine/kit/alert/NativeAlert.h"
#include "engine/host/WaitScreen.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/OrtoServices.h"
#include "services/ServerDocumentFetch.h"
#include "support/SilentServer.h"

namespace hb {

// Counts what the application tells its components.
class AppStateProbe : public Component {
  HB_COMPONENT(AppStateProbe)
 public:
  std::vector<bool> pauses;
  int quits = 0;
  float longestFrame = 0;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
  void Update() override { longestFrame = std::max(longestFrame, Time::unscaledDeltaTime()); }
  void OnApplicationQuit() override { ++quits; }
};
HB_REGISTER_EAGER(AppStateProbe) {}

// In its first frame, waits for a configuration document from `url`.
class DocumentWaiter : public Component {
  HB_COMPONENT(DocumentWaiter)
 public:
  static inline std::string url;
  std::optional<HttpResponse::Result> result;
  void Start() override {
    if (auto op = StartServerDocument(engine(), url)) result = AwaitServerDocument(engine(), *op).result;
  }
};
HB_REGISTER_EAGER(DocumentWaiter) {}

namespace {

namespace fs = std::filesystem;

// Each test process starts its search for a free display number elsewhere,
// so that parallel runs do not race for the same one.
std::string XvfbRun() {
  return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 20000) + " -s '-screen 0 1280x720x24' ";
}

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1") == 0; }

// True when this process should run the test itself; otherwise it has been
// run again under a virtual display and its result recorded.
bool OnDisplay() {
  if (std::getenv("DISPLAY")) return true;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " + XvfbRun() + "'" +
                    fs::read_symlink("/proc/self/exe").string() + "' --gtest_filter='" + info->test_suite_name() +
                    "." + info->name() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "under xvfb-run; run it with a DISPLAY to see why";
  return false;
}

class WindowedHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !HaveXvfb()) GTEST_SKIP() << "no display and no xvfb-run";
  }

  // Opens the window, the engine and the host on the showcase scene.
  void Start() {
    std::string error;
    window = GlWindow::Open(WindowSpec{}, error);
    ASSERT_TRUE(window) << error;
    EngineConfig c;
    c.contentDir = HB_CONTENT_DIR;
    c.sceneDirs = {std::string(HB_TEST_DIR) + "/app/scenes"};
    c.headless = false;
    c.echoLog = false;
    engine.emplace(c);
    host = std::make_unique<WindowedHost>(*engine, *window);
    ASSERT_TRUE(host->Init(error)) << error;
    ASSERT_TRUE(engine->scenes().LoadNow("WindowShowcase", error)) << error;
    Frames(3);
  }
  void TearDown() override {
    host.reset();
    engine.reset();
    window.reset();
  }

  void Frames(int n, const std::string& screenshot = "") {
    WindowedRun run;
    run.maxFrames = n;
    run.screenshotPath = screenshot;
    host->Run(run);
  }
  void Seconds(double s) {
    WindowedRun run;
    run.maxSeconds = s;
    host->Run(run);
  }
  static void Push(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  static void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  static void Back() {
    Push(SDL_KEYDOWN, SDLK_ESCAPE);
    Push(SDL_KEYUP, SDLK_ESCAPE);
  }
  // A left click at window coordinates (origin top-left).
  void Click(int x, int y) {
    SDL_WarpMouseInWindow(window->sdl(), x, y);  // ImGui reads the pointer from the window system
    Frames(1);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = x;
      e.button.y = y;
      SDL_PushEvent(&e);
      Frames(2);
    }
  }
  std::string field() { return engine->world().Find("/Canvas/Field")->GetComponent<InputField>()->text(); }

  std::unique_ptr<GlWindow> window;
  std::optional<Engine> engine;
  std::unique_ptr<WindowedHost> host;
};

TEST_F(WindowedHostTest, RewardedAdHoldsTheGameAndPaysOnlyWhenWatchedToTheEnd) {
  if (!OnDisplay()) return;
  Start();
  AdScreen* ad = engine->Get<AdScreen>();
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(ad->autoComplete);  // the player closes ads in a window

  std::optional<bool> watched;
  ASSERT_TRUE(ad->Present(AdScreen::Kind::Rewarded, "test video", 30, [&](bool w) { watched = w; }));
  const fs::path shot = fs::path(::testing::TempDir()) / ("hb-ad-" + std::to_string(::getpid()) + ".png");
  Frames(2, shot.string());
  Click(1120, 640);  // the Play button, under the ad
  EXPECT_EQ(field(), "");
  EXPECT_TRUE(ad->showing());

  // The ad's panel covers the whole window.
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  for (auto [x, y] : {std::pair{5, 5}, std::pair{1120, 640}, std::pair{90, 630}}) {
    const unsigned char* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    EXPECT_LT(p[0] + p[1] + p[2], 3 * 40) << x << "," << y;
  }
  stbi_image_free(px);
  fs::remove(shot);

  Back();  // closed early: no reward
  Frames(2);
  EXPECT_FALSE(ad->showing());
  ASSERT_TRUE(watched.has_value());
  EXPECT_FALSE(*watched);

  watched.reset();
  ASSERT_TRUE(ad->Present(AdScreen::Kind::Rewarded, "short video", 0.2, [&](bool v) { watched = v; }));
  for (int i = 0; i < 40 && ad->remaining() > 0; ++i) Seconds(0.25);
  EXPECT_TRUE(ad->showing());  // done counting, waiting for the player
  Back();
  Frames(2);
  ASSERT_TRUE(watched.has_value());
  EXPECT_TRUE(*watched);

  Click(1120, 640);  // nothing in the way any more
  EXPECT_EQ(field(), "clicked");
}

TEST_F(WindowedHostTest, AlertIsModalUntilDismissed) {
  if (!OnDisplay()) return;
  Start();
  NativeAlert* alert = engine->Get<NativeAlert>();
  ASSERT_NE(alert, nullptr);
  alert->ShowAlertBox("Hello from the test");
  Frames(2);
  Click(1120, 640);
  EXPECT_EQ(field(), "");
  EXPECT_TRUE(alert->visible());
  Back();
  Frames(2);
  EXPECT_FALSE(alert->visible());
  Click(1120, 640);
  EXPECT_EQ(field(), "clicked");
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

TEST_F(WindowedHostTest, MinimisingPausesTheApplicationAndStopsFrames) {
  if (!OnDisplay()) return;
  Start();
  auto* probe = engine->world().CreateObject("Probe")->AddComponent<AppStateProbe>();
  Frames(2);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  const int64_t before = engine->time().frameCount;
  Seconds(0.3);
  EXPECT_EQ(engine->time().frameCount, before);

  // Restored while the host runs: the time away must not come as one long frame.
  probe->longestFrame = 0;
  std::thread later([] {
    SDL_Delay(1500);
    Window(SDL_WINDOWEVENT_RESTORED);
  });
  Seconds(2.5);
  later.join();
  EXPECT_GT(engine->time().frameCount, before);
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
  EXPECT_GT(probe->longestFrame, 0);
  EXPECT_LT(probe->longestFrame, 1.0f);
}

// The host's own wait screen, watched: a screenshot is asked for during the
// wait (as SIGUSR1 does), kept, and then the window is closed.
class WatchedWait : public WaitScreen {
 public:
  WatchedWait(WaitScreen& host, fs::path shot, fs::path kept) : host_(host), shot_(std::move(shot)), kept_(std::move(kept)) {}
  bool Show(double progress) override {
    ++shows;
    if (shows == kShot) std::raise(SIGUSR1);
    if (shows == kShot + 1) {
      std::error_code ec;
      fs::copy_file(shot_, kept_, fs::copy_options::overwrite_existing, ec);
      shownProgress = progress;
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = SDL_WINDOWEVENT_CLOSE;
      SDL_PushEvent(&e);
    }
    return host_.Show(progress);
  }
  static constexpr int kShot = 30;  // about a second in
  int shows = 0;
  double shownProgress = 0;

 private:
  WaitScreen& host_;
  fs::path shot_, kept_;
};

TEST_F(WindowedHostTest, WaitForADocumentShowsProgressAndClosingTheWindowEndsItAtOnce) {
  if (!OnDisplay()) return;
  Start();
  test::SilentServer silent;
  ASSERT_TRUE(silent.ok());
  DocumentWaiter::url = silent.Url("/ads.json");
  engine->Get<OrtoServices>()->settings.configTimeoutSeconds = 20;
  const fs::path dir = fs::path(::testing::TempDir()) / ("hb-wait-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto watched = std::make_shared<WatchedWait>(*engine->Get<WaitScreen>(), dir / "shot.png", dir / "during.png");
  engine->Provide<WaitScreen>(watched);
  auto* waiter = engine->world().CreateObject("Waiter")->AddComponent<DocumentWaiter>();

  WindowedRun run;
  run.maxFrames = 100;
  run.screenshotPath = (dir / "shot.png").string();
  const auto start = std::chrono::steady_clock::now();
  const int64_t frames = host->Run(run);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_TRUE(host->quitRequested());
  EXPECT_EQ(frames, 1);  // the one that waited
  ASSERT_TRUE(waiter->result.has_value());
  EXPECT_EQ(*waiter->result, HttpResponse::Result::NetworkError);  // cancelled
  EXPECT_EQ(watched->shows, WatchedWait::kShot + 1);  // the close was seen at the showing it came in
  EXPECT_LT(took, 10.0) << "closing ended the wait, not the 20 s time-out";

  // The wait as it was shown: the loading screen with its bar filled as far as the wait had gone.
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load((dir / "during.png").c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(w, 1280);
  auto at = [&](int x, int y) {
    const unsigned char* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const int filledTo = 320 + static_cast<int>(640 * watched->shownProgress);
  EXPECT_GT(filledTo, 330);
  auto near = [&](int x, int y, std::array<int, 3> want) {
    const std::array<int, 3> got = at(x, y);
    for (int c = 0; c < 3; ++c)
      if (std::abs(got[c] - want[c]) > 3) return false;
    return true;
  };
  EXPECT_TRUE(near(325, 545, {240, 200, 90}));              // filled
  EXPECT_TRUE(near(filledTo + 20, 545, {55, 58, 65}));      // the track beyond, faint white over the screen
  EXPECT_TRUE(near(640, 100, {18, 22, 30}));                // the loading screen itself
  stbi_image_free(px);
  fs::remove_all(dir);
}

TEST_F(WindowedHostTest, ClosingTheWindowEndsTheRun) {
  if (!OnDisplay()) return;
  Start();
  Window(SDL_WINDOWEVENT_CLOSE);
  WindowedRun run;
  run.maxFrames = 1000;
  host->Run(run);
  EXPECT_TRUE(host->quitRequested());
  EXPECT_LT(engine->time().frameCount, 100);
}

}  // namespace
}  // namespace hb

#include "app/GlRenderer.h"
#include "app/TextureCache.h"
#include "engine/render/Texture.h"

namespace hb {
namespace {

TEST_F(WindowedHostTest, PicturesUploadOncePerRevisionAndGoWithTheirTexture) {
  if (!OnDisplay()) return;
  std::string error;
  window = GlWindow::Open(WindowSpec{}, error);
  ASSERT_TRUE(window) << error;
  TextureCache cache;
  auto tex = std::make_shared<Texture>();
  tex->width = 2;
  tex->height = 2;
  tex->rgba.assign(16, 200);
  unsigned id = cache.Get(tex);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(cache.Get(tex), id);
  EXPECT_EQ(cache.uploads(), 1u);
  tex->rgba[0] = 10;
  ++tex->revision;
  EXPECT_EQ(cache.Get(tex), id);
  EXPECT_EQ(cache.uploads(), 2u);

  auto broken = std::make_shared<Texture>();  // says 4 x 4, holds one pixel
  broken->width = 4;
  broken->height = 4;
  broken->rgba.assign(4, 255);
  EXPECT_EQ(cache.Get(broken), 0u);
  EXPECT_EQ(cache.Get(nullptr), 0u);

  tex.reset();
  broken.reset();
  cache.Sweep();
  EXPECT_EQ(cache.size(), 0u);
}

TEST_F(WindowedHostTest, StillFramesAreNotDrawnAgainUntilTheUiOrTheCameraChanges) {
  if (!OnDisplay()) return;
  Start();
  double t = 0;
  host->StartRun(t);
  auto drawnDuring = [&](int frames) {
    const int64_t before = host->framesDrawn();
    for (int i = 0; i < frames; ++i) EXPECT_TRUE(host->Step(t += 1.0 / 60));  // the game runs every frame
    return host->framesDrawn() - before;
  };
  EXPECT_EQ(drawnDuring(10), 1);  // the run's first, then the same picture
  EXPECT_EQ(drawnDuring(10), 0);

  engine->world().Find("/Canvas/Title")->GetComponent<Text>()->text = "Changed";
  EXPECT_EQ(drawnDuring(5), 1);
  GameObject* camera = engine->world().Find("/Main Camera");
  camera->transform()->SetPosition(camera->transform()->position() + Vector3(0, 0.5f, 0));
  EXPECT_EQ(drawnDuring(5), 1);
  engine->world().Find("/Cube")->SetActive(false);
  EXPECT_EQ(drawnDuring(5), 1);

  // Still, yet drawn once a second; and again when the window comes back.
  t += 1;
  EXPECT_EQ(drawnDuring(3), 1);
  Window(SDL_WINDOWEVENT_EXPOSED);
  EXPECT_EQ(drawnDuring(3), 1);
}

// A scene that moves on its own (the herd idling behind the menu) is drawn
// at the calm rate a second after the player last did anything, while its
// frames still run at the full rate; whatever the player does, or holds,
// brings the full drawing rate back at once.
TEST_F(WindowedHostTest, ASceneMovingOnItsOwnSlowsToTheCalmRateUntilThePlayerActs) {
  if (!OnDisplay()) return;
  Start();
  double t = 0;
  host->StartRun(t);
  Transform* cube = engine->world().Find("/Cube")->transform();
  auto run = [&](double seconds) {
    const int64_t drawn = host->framesDrawn();
    for (const double end = t + seconds; t < end;) {
      cube->Rotate(Vector3(0, 1, 0));
      EXPECT_TRUE(host->Step(t += 1.0 / 60)) << "every frame runs";
    }
    return host->framesDrawn() - drawn;
  };
  EXPECT_GE(run(0.5), 29) << "a run starts drawing at the full rate";
  EXPECT_EQ(host->FrameInterval(), 0);
  run(0.6);
  EXPECT_EQ(host->FrameInterval(), Host::kCalmFrame) << "the scene's own motion alone";
  const int64_t calm = run(1.0);
  EXPECT_GE(calm, 29) << "the calm rate still shows the motion";
  EXPECT_LE(calm, 31) << "every other frame of 60 drawn";

  struct Act {
    const char* what;
    std::function<void()> start, end;  // `end` undoes a held one
  };
  GameObject* camera = engine->world().Find("/Main Camera");
  Text* title = engine->world().Find("/Canvas/Title")->GetComponent<Text>();
  const Act acts[] = {
      {"a key pressed", [] { Push(SDL_KEYDOWN, SDLK_b), Push(SDL_KEYUP, SDLK_b); }, nullptr},
      {"the UI changing", [&] { title->text += "!"; }, nullptr},
      {"the camera moving", [&] { camera->transform()->Translate(Vector3(0, 0.1f, 0)); }, nullptr},
      {"a key held", [] { Push(SDL_KEYDOWN, SDLK_a); }, [] { Push(SDL_KEYUP, SDLK_a); }},
  };
  for (const Act& act : acts) {
    SCOPED_TRACE(act.what);
    act.start();
    run(1.0 / 60);
    EXPECT_EQ(host->FrameInterval(), 0) << "at once";
    run(0.5);
    EXPECT_EQ(host->FrameInterval(), 0) << "for a second after";
    if (act.end) {
      run(1.5);
      EXPECT_EQ(host->FrameInterval(), 0) << "for as long as it is held";
      act.end();
    }
    run(1.1);
    EXPECT_EQ(host->FrameInterval(), Host::kCalmFrame) << "calm again";
  }

  // A scene that set a frame rate (a mission, whose rules count frames)
  // keeps it while the player stands still, and calms once it lets it go.
  engine->app().targetFps = 300;
  run(1.5);
  EXPECT_EQ(host->FrameInterval(), 0) << "a frame rate was asked for";
  engine->app().targetFps = -1;
  run(1.0 / 60);
  EXPECT_EQ(host->FrameInterval(), Host::kCalmFrame) << "the ask withdrawn";
}

TEST_F(WindowedHostTest, RendererDrawsWhatIsActiveAndKeepsMeshesOnTheGpu) {
  if (!OnDisplay()) return;
  Start();
  TextureCache textures;
  GlRenderer renderer(textures);
  std::string error;
  ASSERT_TRUE(renderer.Init(error)) << error;
  renderer.Draw(*engine, {1280, 720});
  // Ground, cube, sphere and capsule; the three that stand up cast shadows (the level ground does not); the sky.
  EXPECT_EQ(renderer.drawnLastFrame(), 8u);
  const size_t meshes = renderer.meshCount();
  EXPECT_GE(meshes, 4u);

  engine->world().Find("/Cube")->SetActive(false);
  renderer.Draw(*engine, {1280, 720});
  EXPECT_EQ(renderer.drawnLastFrame(), 6u);
  EXPECT_EQ(renderer.meshCount(), meshes);  // nothing uploaded again

  engine->world().Find("/Main Camera")->SetActive(false);
  renderer.Draw(*engine, {1280, 720});
  EXPECT_EQ(renderer.drawnLastFrame(), 0u);  // no camera: only the clear
}

}  // namespace
}  // namespace hb
