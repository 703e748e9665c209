/*
 * Feeds key, mouse and touch events to the input service of a test engine, runs frames and reads
 * the state back through the service or the Input facade. Fed events show only once the next frame
 * has run, so each test feeds first, steps a frame and then looks. Scenario lines such as "key
 * Escape" go through the same engine and may run frames themselves. The axis tests rely on a fixed
 * rate of 60 frames per second.
 */
#include <gtest/gtest.h>

#include "engine/core/ScenarioSteps.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

// The member order matters: the service reference and the context are both built from the engine,
// so it has to come first. The context's callback captures this, so a Fixture must stay where it
// was created.
struct Fixture {
  TestEngine t;
  InputService& in = *t.engine().Get<InputService>();
  ScenarioContext ctx{t.engine(), [this](int n) { t.Frames(n); }};

  // Any outcome other than kPassed counts as false. The caller's error string is overwritten in
  // either case.
  bool Step(const std::string& line, std::string* error = nullptr) {
    std::string err;
    bool ok = ScenarioSteps::Run(ctx, line, err) == ScenarioSteps::Outcome::kPassed;
    if (error) *error = err;
    return ok;
  }
  // Puts the three key states into one string; "down " and "held " keep their trailing space, and
  // an empty string means the key is idle.
  std::string Keys(KeyCode k) const {
    return std::string(in.GetKeyDown(k) ? "down " : "") + (in.GetKey(k) ? "held " : "") + (in.GetKeyUp(k) ? "up" : "");
  }
};

TEST(InputKeys, EdgesLastOneFrameAndFollowWhatWasFedBetweenFrames) {
  Fixture f;
  // One entry per frame, so a failure prints the whole sequence. The last entry has no "held",
  // because the key is already up again when the frame starts.
  std::vector<std::string> seen;
  f.in.PressKey(KeyCode::Space);
  EXPECT_EQ(f.Keys(KeyCode::Space), "") << "nothing shows before the frame starts";
  f.t.Frame();
  seen.push_back(f.Keys(KeyCode::Space));
  f.t.Frame();
  seen.push_back(f.Keys(KeyCode::Space));
  f.in.PressKey(KeyCode::Space);  // already held: no second edge
  f.in.ReleaseKey(KeyCode::Space);
  f.t.Frame();
  seen.push_back(f.Keys(KeyCode::Space));
  f.t.Frame();
  seen.push_back(f.Keys(KeyCode::Space));
  // A tap shorter than a frame still reads down and up.
  f.in.PressKey(KeyCode::Space);
  f.in.ReleaseKey(KeyCode::Space);
  f.t.Frame();
  seen.push_back(f.Keys(KeyCode::Space));
  EXPECT_EQ(seen, (std::vector<std::string>{"down held ", "held ", "up", "", "down up"}));
}

TEST(InputKeys, FacadeReadsByNameAndMouseButtonsAreKeys) {
  Fixture f;
  f.in.PressKey(KeyCode::Escape);
  f.in.PressKey(KeyCode::Mouse0);
  f.t.Frame();
  EXPECT_TRUE(Input::GetKeyDown("Escape"));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // An unknown key name reads as not pressed and raises no error, unlike the scenario step, which
  // reports it.
  EXPECT_FALSE(Input::GetKey("NoSuchKey"));
  EXPECT_FALSE(Input::GetKey("None"));
}

TEST(InputSteps, KeyIsDownForOneFrameAndUpInTheNext) {
  Fixture f;
  int64_t before = f.t.engine().time().frameCount;
  ASSERT_TRUE(f.Step("key Escape"));
  // The key step runs one frame itself, so the press is already visible here and the release
  // follows in the next frame.
  EXPECT_EQ(f.t.engine().time().frameCount, before + 1);
  EXPECT_EQ(f.Keys(KeyCode::Escape), "down held ");
  f.t.Frame();
  EXPECT_EQ(f.Keys(KeyCode::Escape), "up");

  ASSERT_TRUE(f.Step("key-down LeftShift"));
  f.t.Frames(3);
  EXPECT_EQ(f.Keys(KeyCode::LeftShift), "held ");
  ASSERT_TRUE(f.Step("key-up LeftShift"));
  f.t.Frame();
  EXPECT_EQ(f.Keys(KeyCode::LeftShift), "up");

  std::string err;
  EXPECT_FALSE(f.Step("key Esc", &err));
  EXPECT_NE(err.find("unknown key 'Esc'"), std::string::npos) << err;
  EXPECT_FALSE(f.Step("key-down", &err));
  EXPECT_EQ(err, "missing KEY (usage: key-down KEY)");
}

// Keyboard axes at 60 frames per second: 3 units per second is 0.05 a frame.
TEST(InputAxes, HorizontalFollowsKeysWithSensitivityGravityAndSnap) {
  // The keys held during a phase, its length in frames, and the smoothed and raw axis values
  // expected after its last frame.
  struct Phase {
    std::vector<KeyCode> held;
    int frames;
    float value;
    float raw;
  };
  // Each phase goes on from the value the one before left behind. After 10 frames D has reached
  // 0.5; 15 more would give 1.25, but the axis stops at 1. Four frames without keys take off 0.2.
  // LeftArrow then starts from 0, not from 0.8, and so gives -0.05.
  const Phase phases[] = {
      {{KeyCode::D}, 1, 0.05f, 1},
      {{KeyCode::D}, 9, 0.5f, 1},
      {{KeyCode::D}, 15, 1.0f, 1},  // no further than 1
      {{}, 4, 0.8f, 0},             // gravity back towards 0
      {{KeyCode::LeftArrow}, 1, -0.05f, -1},  // reversal snaps through 0
      {{KeyCode::LeftArrow}, 5, -0.3f, -1},
      {{KeyCode::A, KeyCode::D}, 3, -0.15f, 0},  // opposite keys cancel out
      {{}, 10, 0.0f, 0},
  };
  Fixture f;
  for (const Phase& p : phases) {
    // Releasing and pressing again between two frames leaves a key held, so the first three phases
    // act as one long press of D.
    f.in.ReleaseAllKeys();
    for (KeyCode k : p.held) f.in.PressKey(k);
    f.t.Frames(p.frames);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), p.value, 1e-5) << "after phase ending at " << p.value;
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), p.raw);
  }
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST(InputAxes, SmoothingRunsOnUnscaledTime) {
  Fixture f;
  // A time scale of 0 stops scaled time, yet the axis still moves by 0.05 a frame and reaches 0.2
  // after four.
  f.t.engine().time().timeScale = 0;
  f.in.PressKey(KeyCode::UpArrow);
  f.t.Frames(4);
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.2f, 1e-5);
}

TEST(InputAxes, HeldAxisOverridesDevicesUntilChangedAndZeroHandsItBack) {
  Fixture f;
  ASSERT_TRUE(f.Step("axis Horizontal 0.75"));
  // Quotes allow a space in the axis name. A held value is not limited to the range from -1 to 1,
  // and the axis need not be known beforehand.
  ASSERT_TRUE(f.Step("axis \"Look Custom\" -2"));
  f.in.PressKey(KeyCode::A);
  f.t.Frames(5);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.75f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.75f);
  EXPECT_EQ(Input::GetAxis("Look Custom"), -2.0f);
  ASSERT_TRUE(f.Step("axis Horizontal 0"));
  // The keyboard value went on moving beneath the held one: five frames of A at 0.05 give -0.25,
  // visible without a further frame. A step value of 0 therefore cannot pin an axis to zero.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.25f, 1e-5) << "the keyboard's own value shows again";
  EXPECT_EQ(Input::GetAxis("Unknown"), 0);

  std::string err;
  EXPECT_FALSE(f.Step("axis Horizontal fast", &err));
  EXPECT_NE(err.find("expected a number"), std::string::npos) << err;
  EXPECT_FALSE(f.Step("axis Horizontal nan", &err));
}

TEST(InputAxes, MouseAxesAreThisFramesDeltas) {
  Fixture f;
  // Motions fed before the same frame add up, here to 5 and -1, and are gone in the next frame.
  f.in.AddMouseMotion({3, -1});
  f.in.AddMouseMotion({2, 0});
  f.in.AddScroll(0.5f);
  f.in.SetMousePosition({40, 50});
  f.t.Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 5);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), -1);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.5f);
  EXPECT_EQ(Input::mousePosition(), Vector2(40, 50));
  f.t.Frame();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
  EXPECT_EQ(Input::mousePosition(), Vector2(40, 50)) << "the position stays";
}

TEST(InputTouches, PhasesFollowTheFingerFromBeganToEnded) {
  Fixture f;
  auto phases = [&] {
    std::string s;
    for (int i = 0; i < Input::touchCount(); ++i)
      s += std::to_string(Input::GetTouch(i).fingerId) + ":" + EnumName(Input::GetTouch(i).phase) + " ";
    return s;
  };
  f.in.BeginTouch(7, {10, 10});
  f.t.Frame();
  EXPECT_EQ(phases(), "7:Began ");
  f.in.BeginTouch(3, {100, 100});
  f.t.Frame();
  EXPECT_EQ(phases(), "7:Stationary 3:Began ") << "fingers in the order they came down";
  f.in.MoveTouch(7, {16, 2});
  f.t.Frame();
  EXPECT_EQ(phases(), "7:Moved 3:Stationary ");
  // The delta runs from the last position to the new one: 16 - 10 and 2 - 10.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(6, -8));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(16, 2));
  f.in.EndTouch(7, {16, 2});
  // The third argument marks the touch as canceled. Finished touches stay listed for one frame, so
  // their last phase can be seen.
  f.in.EndTouch(3, {100, 100}, true);
  f.t.Frame();
  EXPECT_EQ(phases(), "7:Ended 3:Canceled ");
  f.t.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1) << "out of range reads as no touch";

  // A tap between two frames shows Began, then Ended.
  f.in.BeginTouch(1, {5, 5});
  // A touch has a single phase per frame, so the end waits for the following frame. Keys differ
  // here: a short tap shows down and up together.
  f.in.EndTouch(1, {5, 5});
  f.t.Frame();
  EXPECT_EQ(phases(), "1:Began ");
  f.t.Frame();
  EXPECT_EQ(phases(), "1:Ended ");
}

TEST(InputTouches, FingersBeyondTheDeviceLimitAreIgnored) {
  Fixture f;
  // Three fingers more than the limit come down before the same frame, and the surplus must
  // neither raise the count nor disturb the rest.
  for (int i = 0; i < InputService::kMaxTouches + 3; ++i) f.in.BeginTouch(i, {1, 1});
  f.t.Frame();
  EXPECT_EQ(Input::touchCount(), InputService::kMaxTouches);
}

}  // namespace
}  // namespace hb
