// The turn every host shares: a wait that the host cannot hold stops the
// frames and shows the loading screen instead, and the waiting sequence goes
// on after it; one that the host holds ends within its frame. Hiding pauses
// the game and the time away is no frame.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/host/Host.h"
#include "engine/host/HostWait.h"
#include "support/TestEngine.h"

namespace hb {

// Waits in its Start for the work the test hands it, and notes when each
// step happened.
class HostWaiter : public Component {
  HB_COMPONENT(HostWaiter)
 public:
  static inline SlowWork work;
  std::vector<std::string> events;
  std::vector<bool> pauses;
  void Start() override {
    events.push_back("start " + std::to_string(Time::frameCount()));
    StartCoroutine(Wait());
  }
  void Update() override { events.push_back("update " + std::to_string(Time::frameCount())); }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }

 private:
  Task Wait() {
    HostWait wait(engine(), work);
    co_await wait;
    events.push_back("resumed " + std::to_string(Time::frameCount()));
  }
};
HB_REGISTER_EAGER(HostWaiter) {}

namespace {

// A host with a screen that shows nothing but what it was asked to.
class RecordingHost : public Host {
 public:
  RecordingHost(Engine& engine, bool holds) : Host(engine), holds_(holds) { ProvideWaitScreen(); }
  std::vector<double> loading;
  int presented = 0;
  bool closeNow = false;
  int hideNow = 0;  // 1 hide, 2 show

  using Host::ReportVisible;

 protected:
  void PumpEvents() override {
    if (closeNow) ReportClosed();
    if (hideNow) ReportVisible(hideNow == 2);
    hideNow = 0;
  }
  void Present() override { ++presented; }
  void PresentLoading(double progress) override { loading.push_back(progress); }
  void SceneStarted() override {}
  bool HoldsFrame() const override { return holds_; }

 private:
  bool holds_;
};

struct Fixture {
  test::TestEngine t;
  std::atomic<bool> done{false};
  bool cancelled = false;
  HostWaiter* waiter = nullptr;

  explicit Fixture(double limit = 4) {
    HostWaiter::work.wait = [this](double) { return done.load(); };
    // A cancelled request ends soon after, as an HTTP request does.
    HostWaiter::work.cancel = [this] {
      cancelled = true;
      done = true;
    };
    HostWaiter::work.limit = limit;
    t.engine().MakeCurrent();
    EXPECT_TRUE(t.Load(R"({"objects": [{"name": "W", "components": [{"type": "HostWaiter"}]}]})"));
    waiter = t.Get<HostWaiter>("/W");
  }
};

TEST(HostTest, AWaitTheHostCannotHoldShowsTheLoadingScreenInPlaceOfFrames) {
  Fixture f;
  RecordingHost host(f.t.engine(), /*holds=*/false);
  host.StartRun(0);
  EXPECT_TRUE(host.Step(0.1));  // Start begins the wait; the frame ends
  for (double now : {0.2, 0.3, 1.1}) EXPECT_FALSE(host.Step(now));
  EXPECT_EQ(f.t.engine().time().frameCount, 1);
  EXPECT_EQ(host.presented, 1);
  ASSERT_EQ(host.loading.size(), 3u);
  for (size_t i = 1; i < host.loading.size(); ++i) EXPECT_GE(host.loading[i], host.loading[i - 1]);

  f.done = true;
  EXPECT_TRUE(host.Step(1.2));
  // The sequence goes on in the sequence step of the next frame, after its Update.
  const std::vector<std::string> expected{"start 1", "update 1", "update 2", "resumed 2"};
  EXPECT_EQ(f.waiter->events, expected);
  // The wait counts as time: the frame after it is as long as the wait was.
  EXPECT_NEAR(f.t.engine().time().unscaledDeltaTime, 1.1, 1e-9);
  EXPECT_TRUE(host.Step(1.3));
  EXPECT_EQ(host.presented, 3);
  EXPECT_FALSE(f.cancelled);
}

TEST(HostTest, AWaitTheHostHoldsEndsWithinItsFrame) {
  Fixture f(0.2);
  RecordingHost host(f.t.engine(), /*holds=*/true);
  // The work ends while the host shows the wait.
  HostWaiter::work.wait = [&f, &host](double) {
    if (host.loading.size() >= 3) f.done = true;
    return f.done.load();
  };
  host.StartRun(0);
  EXPECT_TRUE(host.Step(0.1));
  EXPECT_EQ(host.loading.size(), 3u);
  const std::vector<std::string> expected{"start 1", "resumed 1", "update 1"};
  EXPECT_EQ(f.waiter->events, expected);
}

TEST(HostTest, ClosingDuringAWaitCancelsIt) {
  for (bool holds : {false, true}) {
    Fixture f;
    RecordingHost host(f.t.engine(), holds);
    // A held wait hears the close from within its frame, while it shows.
    HostWaiter::work.wait = [&f, &host](double) {
      if (!host.loading.empty()) host.closeNow = true;
      return f.done.load();
    };
    host.StartRun(0);
    EXPECT_TRUE(host.Step(0.1));
    if (!holds) {
      host.closeNow = true;
      EXPECT_FALSE(host.Step(0.2));
    }
    EXPECT_TRUE(host.ended());
    EXPECT_TRUE(f.cancelled) << (holds ? "held" : "not held");
  }
}

TEST(HostTest, AHiddenGameIsPausedAndTheTimeAwayIsNoFrame) {
  Fixture f;
  f.done = true;
  RecordingHost host(f.t.engine(), /*holds=*/false);
  host.StartRun(0);
  host.Step(0.1);
  host.hideNow = 1;
  for (double now : {0.2, 5.0, 9.0}) EXPECT_FALSE(host.Step(now));
  EXPECT_EQ(f.t.engine().time().frameCount, 1);
  host.hideNow = 2;
  EXPECT_TRUE(host.Step(9.05));
  EXPECT_NEAR(f.t.engine().time().unscaledDeltaTime, 0.05, 1e-9);
  EXPECT_EQ(f.waiter->pauses, (std::vector<bool>{true, false}));
  EXPECT_TRUE(host.loading.empty());
}

}  // namespace
}  // namespace hb
