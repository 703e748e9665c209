#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Coroutine.h"
#include "engine/core/TypeBuilder.h"
#include "support/TestEngine.h"

namespace hb {

// Counts what happens to it; its sequences and delayed calls are started by the tests.
class Clockwork : public Component {
  HB_COMPONENT(Clockwork)
 public:
  int fixedSteps = 0;
  int rang = 0;
  std::vector<std::string> marks;
  void FixedUpdate() override { ++fixedSteps; }
  void Ring() { ++rang; }
  Task WaitScaled(double s) {
    co_await Seconds{s};
    marks.push_back("scaled");
  }
  Task WaitReal(double s) {
    co_await RealSeconds{s};
    marks.push_back("real");
  }
  // Never ends by itself, so it goes on until the scheduler drops it; the tests on deactivation
  // and destruction rely on that.
  Task Ticker() {
    for (;;) {
      co_await NextFrame{};
      marks.push_back("tick");
    }
  }
  Task Inner() {
    co_await NextFrame{};
    marks.push_back("inner");
  }
  Task Outer() {
    marks.push_back("outer-begin");
    // Inner's wait holds up Outer too. When Inner returns, Outer goes on within the same frame, so
    // a single frame yields both "inner" and "outer-end".
    co_await Inner();
    marks.push_back("outer-end");
  }
};
HB_REGISTER_EAGER(Clockwork) { t.Method("Ring", &Clockwork::Ring); }

namespace {

using test::TestEngine;

struct Fixture {
  TestEngine t;
  Clockwork* c = nullptr;
  Fixture() {
    // EXPECT and not ASSERT, because ASSERT returns from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(t.Load(R"({"objects": [{"name": "C", "components": [{"type": "Clockwork"}]}]})"));
    c = t.Get<Clockwork>("/C");
    t.Frame();
  }
};

TEST(Time, FixedStepsFollowScaledTime) {
  Fixture f;
  int before = f.c->fixedSteps;
  f.t.RunSeconds(1.0);
  EXPECT_EQ(f.c->fixedSteps - before, 50);  // 0.02 s steps over 60 frames of 1/60 s
  f.t.engine().time().timeScale = 0.5;
  before = f.c->fixedSteps;
  f.t.RunSeconds(1.0);
  // At half speed, one second of frames is 0.5 s of scaled time, and 0.5 / 0.02 = 25 steps.
  EXPECT_EQ(f.c->fixedSteps - before, 25);
}

TEST(Time, BlockedFrameIsClampedForScaledTime) {
  Fixture f;
  double t0 = f.t.engine().time().time;
  f.t.Frame(10.0);  // a 10 s hitch
  // Scaled time advances by a third of a second at most. Ten seconds would owe 500 fixed steps of
  // 0.02 s in one frame; a third owes about 16.
  EXPECT_NEAR(f.t.engine().time().time - t0, 1.0 / 3.0, 1e-9);
  EXPECT_NEAR(f.t.engine().time().unscaledDeltaTime, 10.0, 1e-9);
}

TEST(Time, TimeScaleZeroHoldsFixedStepsScaledWaitsAndInvokesButNotRealWaits) {
  Fixture f;
  f.c->StartCoroutine(f.c->WaitScaled(0.5));
  f.c->StartCoroutine(f.c->WaitReal(0.5));
  f.c->Invoke("Ring", 0.5);
  Time::SetTimeScale(0);
  int steps = f.c->fixedSteps;
  f.t.RunSeconds(2.0);
  EXPECT_EQ(f.c->fixedSteps, steps);
  EXPECT_EQ(f.c->rang, 0);
  EXPECT_EQ(f.c->marks, std::vector<std::string>{"real"});
  Time::SetTimeScale(1);
  // The scaled waits used up none of their 0.5 s while time stood still, so they need nearly all
  // of these 0.6 s.
  f.t.RunSeconds(0.6);
  EXPECT_EQ(f.c->rang, 1);
  EXPECT_EQ(f.c->marks, (std::vector<std::string>{"real", "scaled"}));
}

TEST(Sequences, StopOnDeactivationButNotOnDisablingTheComponent) {
  Fixture f;
  f.c->StartCoroutine(f.c->Ticker());
  f.t.Frames(2);
  EXPECT_EQ(f.c->marks.size(), 2u);
  f.c->SetEnabled(false);
  f.t.Frames(2);
  EXPECT_EQ(f.c->marks.size(), 4u);  // disabling does not stop it
  f.c->gameObject()->SetActive(false);
  f.t.Frames(3);
  // Active again, yet nothing more is marked: the sequence was ended and not just held, or three
  // more ticks would follow.
  f.c->gameObject()->SetActive(true);
  f.t.Frames(3);
  EXPECT_EQ(f.c->marks.size(), 4u);  // deactivation did
  EXPECT_EQ(f.t.engine().world().scheduler().routineCount(), 0u);
}

TEST(Sequences, AwaitingAnotherSequenceResumesWhenItEnds) {
  Fixture f;
  f.c->StartCoroutine(f.c->Outer());
  EXPECT_EQ(f.c->marks, std::vector<std::string>{"outer-begin"});
  f.t.Frame();
  EXPECT_EQ(f.c->marks, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST(Sequences, WaitOnTheClockOfTheirOwnEngineWhicheverRunsNow) {
  Fixture f;
  TestEngine other;
  other.RunSeconds(5.0);  // the engine that ran last is ahead by 5 s
  f.c->StartCoroutine(f.c->WaitScaled(0.5));
  f.c->StartCoroutine(f.c->WaitReal(0.5));
  f.c->StartCoroutine(f.c->Outer());
  f.t.RunSeconds(0.6);
  std::vector<std::string> marks = f.c->marks;
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ(marks, (std::vector<std::string>{"inner", "outer-begin", "outer-end", "real", "scaled"}));
  EXPECT_EQ(other.world().scheduler().routineCount(), 0u);
}

TEST(Sequences, DestroyingTheOwnerEndsThem) {
  Fixture f;
  f.c->StartCoroutine(f.c->Ticker());
  f.t.world().Destroy(f.c->gameObject());
  f.t.Frames(3);
  // A routine left behind would go on writing marks into a component that no longer exists.
  EXPECT_EQ(f.t.engine().world().scheduler().routineCount(), 0u);
}

TEST(Invoke, PendingCallSurvivesDeactivationAndDiesWithTheComponent) {
  Fixture f;
  f.c->Invoke("Ring", 0.1);
  f.c->gameObject()->SetActive(false);
  f.t.RunSeconds(0.2);
  EXPECT_EQ(f.c->rang, 1);

  f.c->gameObject()->SetActive(true);
  f.c->Invoke("Ring", 0.1);
  f.c->CancelInvoke("Ring");
  f.t.RunSeconds(0.2);
  // Still the 1 from the first part, so the cancelled call added nothing.
  EXPECT_EQ(f.c->rang, 1);

  f.c->Invoke("Ring", 0.1);
  EXPECT_TRUE(f.c->IsInvoking("Ring"));
  f.t.world().Destroy(f.c->gameObject());
  f.t.RunSeconds(0.2);  // nothing to call any more, and no crash
}

TEST(Invoke, UnknownOperationIsLoggedNotCalled) {
  Fixture f;
  f.c->Invoke("Nope", 0);
  EXPECT_TRUE(f.t.log().Contains("Nope"));
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

// A predicate that owns shared state must survive the wait and be released after it.
TEST(Sequences, WaitUntilWithOwningPredicate) {
  test::TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "C", "components": [{"type": "Clockwork"}]}]})"));
  auto* c = t.Get<Clockwork>("/C");
  auto flag = std::make_shared<bool>(false);
  std::weak_ptr<bool> watch = flag;
  // Captures nothing and takes what it needs as parameters. Those are copied into the coroutine's
  // frame, whereas captures would live only as long as the lambda object.
  auto seq = [](Clockwork* self, std::shared_ptr<bool> f) -> Task {
    auto ready = [f] { return *f; };
    co_await WaitUntil(ready);
    self->marks.push_back("until");
  };
  c->StartCoroutine(seq(c, flag));
  t.Frames(3);
  EXPECT_TRUE(c->marks.empty());
  *flag = true;
  // Gives up the test's own reference, so from here on only the sequence and its predicate keep
  // the bool alive.
  flag.reset();
  t.Frames(2);
  EXPECT_EQ(c->marks, std::vector<std::string>{"until"});
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

TEST(LogMemory, LongRunsKeepTheNewestLinesAndPositionsStayValid) {
  Log log;
  log.SetEcho(false);
  log.Write(false, "first");
  // Positions count the lines ever written, not those still held, so this 1 stays usable after the
  // early lines have been dropped.
  size_t mark = log.total();
  for (int i = 0; i < 150000; ++i) log.Write(false, "line " + std::to_string(i));
  EXPECT_LE(log.lines().size(), 100000u);
  EXPECT_EQ(log.total(), 150001u);
  EXPECT_FALSE(log.Contains("first"));
  EXPECT_TRUE(log.Contains("line 149999", mark));
  size_t late = log.total();
  log.Write(false, "after");
  EXPECT_TRUE(log.Contains("after", late));
  // That line is still held but was written before this position, so a search from here must miss
  // it.
  EXPECT_FALSE(log.Contains("line 149999", late));
}

}  // namespace
}  // namespace hb
