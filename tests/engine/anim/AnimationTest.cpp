#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/core/TypeBuilder.h"
#include "support/TestEngine.h"

namespace hb {

// Receives animation events and carries animatable fields.
class EventProbe : public Component {
  HB_COMPONENT(EventProbe)
 public:
  float level = 0;
  int count = 0;
  Color tint{1, 1, 1, 1};
  std::vector<std::string> heard;
  // The frame number is kept with the mark, so a test can tell in which frame an event fired as
  // well as how often.
  void Mark(int n) { heard.push_back("mark " + std::to_string(n) + " at " + std::to_string(Time::frameCount())); }
  void Say(std::string s) { heard.push_back(s); }
  void Restart() {
    heard.push_back("restart");
    // This runs from inside an event, so the Animation has its clip stopped and replaced while it
    // is still working through a frame.
    GetComponent<Animation>()->Stop();
    GetComponent<Animation>()->Play("Other");
  }
};
HB_REGISTER_EAGER(EventProbe) {
  t.Field("level", &EventProbe::level).Field("count", &EventProbe::count).Field("tint", &EventProbe::tint);
  t.Method("Mark", &EventProbe::Mark).Method("Say", &EventProbe::Say).Method("Restart", &EventProbe::Restart);
}

namespace {

using test::TestEngine;

// One object with a child, both probed; `clips` is the Animation's clip list.
std::string Scene(const std::string& clips, bool playAutomatically = false, bool active = true) {
  // The clip text is pasted in as raw JSON, so a test can also pass a list that must fail to load.
  // Lamp sits below Bar, which is why track paths read "Lamp".
  return R"({"objects": [{"name": "Bar", "active": )" + std::string(active ? "true" : "false") +
         R"(, "components": [
      {"type": "EventProbe"},
      {"type": "Animation", "fields": {"playAutomatically": )" +
         (playAutomatically ? "true" : "false") + R"(, "clips": )" + clips + R"(}}],
    "children": [{"name": "Lamp", "components": [{"type": "EventProbe"}]}]}]})";
}

// The events are listed out of time order on purpose of the checks below, which expect them by
// time. A property may name its component, as in "EventProbe.level", or leave it out, as in
// "tint". Other gives no length and takes it from its last key, at 2 seconds.
const char* kSlide = R"([{"name": "Slide", "length": 1, "tracks": [
    {"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]},
    {"path": "Lamp", "property": "EventProbe.level", "keys": [[0, 0], [0.5, 1], [1, 0.25]]},
    {"path": "Lamp", "property": "tint", "keys": [[0, [1, 0, 0, 1]], [1, [0, 0, 1, 1]]]},
    {"path": "Lamp", "property": "count", "keys": [[0, 0], [1, 3]]}],
  "events": [{"time": 1, "method": "Mark", "arg": 3}, {"time": 0, "method": "Mark", "arg": 1},
             {"time": 0.5, "method": "Mark", "arg": 2}]},
  {"name": "Other", "tracks": [{"property": "localScale", "keys": [[0, [2, 2, 2]], [2, [4, 4, 4]]]}]}])";

// Loads a scene and keeps pointers into it; they are null until Load has succeeded. Events land on
// the probe of Bar, while most tracks write to the lamp's probe, so the two are checked apart.
class AnimationTest : public ::testing::Test {
 protected:
  void Load(const std::string& clips, bool playAutomatically = false, bool active = true) {
    std::string err;
    ASSERT_TRUE(t.Load(Scene(clips, playAutomatically, active), &err)) << err;
    bar = t.Find("/Bar");
    anim = bar->GetComponent<Animation>();
    probe = bar->GetComponent<EventProbe>();
    lamp = t.Get<EventProbe>("/Bar/Lamp");
  }
  float X() const { return bar->transform()->localPosition().x; }

  TestEngine t;
  GameObject* bar = nullptr;
  Animation* anim = nullptr;
  EventProbe* probe = nullptr;
  EventProbe* lamp = nullptr;
};

TEST_F(AnimationTest, ForwardClipSamplesEveryTrackEndsAtItsLastKeyAndStops) {
  Load(kSlide);
  anim->Play("Slide");
  EXPECT_TRUE(anim->IsPlaying("Slide"));
  EXPECT_FALSE(anim->IsPlaying("Other"));
  t.Frames(3, 0.125);  // 0.375 s
  // At 0.375 s the position is 0.375 * 10 = 3.75, the level is 0.375 / 0.5 = 0.75, red has fallen
  // to 1 - 0.375 = 0.625, and the count of 1.125 is rounded to 1.
  EXPECT_NEAR(X(), 3.75f, 1e-4);
  EXPECT_NEAR(lamp->level, 0.75f, 1e-4);
  EXPECT_NEAR(lamp->tint.r, 0.625f, 1e-4);
  EXPECT_NEAR(lamp->tint.b, 0.375f, 1e-4);
  EXPECT_EQ(lamp->count, 1);  // a whole-number field takes the nearest whole number
  t.Frames(5, 0.125);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(X(), 10, 1e-4);
  EXPECT_NEAR(lamp->level, 0.25f, 1e-4);
  EXPECT_EQ(lamp->count, 3);
  // Moving the object by hand after the end shows whether the clip still writes: a held end pose
  // would put x back to 10.
  bar->transform()->SetLocalPosition({0, 0, 0});
  t.Frames(3);  // stopped: the clip no longer writes
  EXPECT_EQ(X(), 0);
}

TEST_F(AnimationTest, BackwardsFromStoppedStartsAtTheEndAndEndsAtTheFirstKey) {
  Load(kSlide);
  anim->SetSpeed("Slide", -1);
  anim->Play("Slide");
  // No frame has run yet, so Play itself has to apply the pose. Two frames of 0.25 s then bring
  // the time from 1 back to 0.5, where x is 5.
  EXPECT_NEAR(X(), 10, 1e-4);  // the end pose shows at once
  t.Frames(2, 0.25);
  EXPECT_NEAR(X(), 5, 1e-4);
  EXPECT_TRUE(anim->isPlaying());
  t.Frames(2, 0.25);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(X(), 0, 1e-4);
  EXPECT_EQ(lamp->count, 0);
}

TEST_F(AnimationTest, SwitchingOnAgainReplaysAndANegativeSpeedSetWhileOffPlaysItBackwards) {
  Load(kSlide, /*playAutomatically=*/true);
  t.Frames(2, 0.25);
  EXPECT_NEAR(X(), 5, 1e-4);
  // The clip is halfway at this point, so x = 0 after switching on shows a restart and not a
  // resume.
  bar->SetActive(false);
  bar->SetActive(true);  // starts over
  EXPECT_NEAR(X(), 0, 1e-4);
  // Two seconds run past the one-second clip, and the last pose stays.
  t.Frames(8, 0.25);
  EXPECT_NEAR(X(), 10, 1e-4);

  bar->SetActive(false);
  // Set on the clip while the object is off, so the speed has to be read again on switching on,
  // when a negative one means starting from the end.
  anim->clip("Slide")->speed = -1;
  bar->SetActive(true);
  EXPECT_TRUE(anim->IsPlaying("Slide"));
  EXPECT_NEAR(X(), 10, 1e-4);
  t.Frames(4, 0.25);
  EXPECT_NEAR(X(), 0, 1e-4);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, EventsFireOnceAtTheirTimeInBothDirections) {
  Load(kSlide);
  anim->Play("Slide");
  t.Frames(10, 0.2);  // frames 1..10; 0.5 s is crossed in frame 3, the end reached in frame 5
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"mark 1 at 1", "mark 2 at 3", "mark 3 at 5"}));

  probe->heard.clear();
  anim->SetSpeed("Slide", -1);
  anim->Play("Slide");
  t.Frames(10, 0.2);
  // The frame count goes on from 10. Time falls from 1 to 0.8 in frame 11, passes 0.5 between 0.6
  // and 0.4 in frame 13 and reaches 0 in frame 15, so the events come in reverse order. The
  // remaining five frames must add nothing.
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"mark 3 at 11", "mark 2 at 13", "mark 1 at 15"}));
}

TEST_F(AnimationTest, LoopGoesRoundFiringEachLapAndAPlayingClipIsNotRewound) {
  Load(R"([{"name": "Spin", "length": 1, "wrapMode": "Loop",
            "tracks": [{"property": "localEulerAngles", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}],
            "events": [{"time": 0.5, "method": "Say", "arg": "half"}]}])");
  anim->Play();
  t.Frames(9, 0.25);  // 2.25 s
  EXPECT_TRUE(anim->isPlaying());
  // After 2.25 s the clip is 0.25 s into its third lap, which gives a quarter of 90 degrees, 22.5.
  // The event time was passed at 0.5 and 1.5, hence two calls.
  EXPECT_NEAR(anim->time(), 0.25f, 1e-4);
  EXPECT_NEAR(bar->transform()->localEulerAngles().y, 22.5f, 1e-3);
  EXPECT_EQ(probe->heard.size(), 2u);
  // Playing the clip that already runs must leave its time at 0.25.
  anim->Play("Spin");
  EXPECT_NEAR(anim->time(), 0.25f, 1e-4);
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, ScaledTimeFreezesItAndUnscaledModeKeepsItRunning) {
  Load(kSlide);
  Time::SetTimeScale(0);
  anim->Play("Slide");
  t.Frames(4, 0.125);
  EXPECT_EQ(X(), 0);
  anim->updateMode = AnimationUpdateMode::UnscaledTime;
  // These four frames add 0.5 s, so x is 5. The frames spent frozen are not made up, or x would be
  // 10.
  t.Frames(4, 0.125);
  EXPECT_NEAR(X(), 5, 1e-4);
}

TEST_F(AnimationTest, SwitchTracksAndAnEventThatTakesOver) {
  Load(R"([{"name": "Blink", "length": 1,
            "tracks": [{"path": "Lamp", "property": "active", "keys": [[0, false], [0.5, true], [0.75, false]]},
                       {"path": "Lamp", "property": "EventProbe.enabled", "keys": [[0, true], [0.25, false]]}],
            "events": [{"time": 0.6, "method": "Restart"}]},
           {"name": "Other", "length": 5}])");
  anim->Play("Blink");
  GameObject* l = t.Find("/Bar/Lamp");
  // Play applies the keys at time 0 at once, so the lamp is off before any frame.
  EXPECT_FALSE(l->activeSelf());
  t.Frames(2, 0.25);
  // Switch values do not blend: the lamp turns on at its key at 0.5, and the probe stays disabled
  // from its key at 0.25.
  EXPECT_TRUE(l->activeSelf());
  EXPECT_FALSE(lamp->enabled());  // a component's own switch
  t.Frame(0.125);  // crosses 0.6: the event stops this clip and starts another
  EXPECT_EQ(probe->heard, std::vector<std::string>{"restart"});
  EXPECT_TRUE(anim->IsPlaying("Other"));
  // Blink would switch the lamp off at 0.75. That it is still on a second later shows that the
  // event ended the clip for good.
  t.Frames(4, 0.25);
  EXPECT_TRUE(l->activeSelf());  // Blink no longer writes
}

TEST_F(AnimationTest, UnknownNamesAndMissingReceiversAreReportedOnce) {
  Load(R"([{"name": "A", "length": 0.5, "tracks": [{"path": "Nobody", "property": "localScale", "keys": [[0, [1, 1, 1]]]}],
            "events": [{"time": 0.1, "method": "NoSuchThing"}]}])");
  // Each fault is provoked twice, here and with the second run of A, because a single try could
  // not show that the report is not repeated.
  anim->Play("Missing");
  anim->Play("Missing");
  anim->Play("A");
  t.Frames(2, 0.25);
  anim->Stop();
  anim->Play("A");
  t.Frames(2, 0.25);
  auto count = [&](const std::string& text) {
    int n = 0;
    // Each log line that contains the text adds one, however often it occurs in that line.
    for (auto& line : t.log().lines()) n += line.text.find(text) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("Animation on /Bar: no clip named 'Missing'"), 1);
  EXPECT_EQ(count("'Nobody'"), 1);
  EXPECT_EQ(count("event 'NoSuchThing' of clip 'A' has no receiver"), 1);
}

TEST(AnimationClips, BadClipsFailTheSceneLoadWithTheReason) {
  // Each clip list breaks one rule of the format, and the reason is a piece of the error text, so
  // the wording around it may change.
  struct Case {
    const char* clips;
    const char* reason;
  };
  const Case cases[] = {
      {R"([{"length": 1}])", "needs a \"name\""},
      {R"([{"name": "A", "tracks": [{"property": "localPosition", "keys": [[0, [1, 2]]]}]}])", "expected 3 numbers"},
      {R"([{"name": "A", "tracks": [{"property": "active", "keys": [[0, 1]]}]}])", "true or false"},
      {R"([{"name": "A", "tracks": [{"property": "level", "keys": [[0, 1], [1, [1, 2]]]}]}])", "same kind"},
      {R"([{"name": "A", "tracks": [{"property": "level", "keys": [[-1, 1]]}]}])", "[time >= 0, value]"},
      {R"([{"name": "A", "tracks": [{"property": "level", "keys": []}]}])", "at least one key"},
      {R"([{"name": "A", "events": [{"time": 1}]}])", "needs a \"method\""},
      {R"([{"name": "A", "wrapMode": "Bounce"}])", "Bounce"},
      {R"([{"name": "A", "loop": true}])", "unknown clip key 'loop'"},
      {R"({"name": "A"})", "expected an array"},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps one failed load from affecting the next.
    TestEngine t;
    std::string err;
    EXPECT_FALSE(t.Load(Scene(c.clips), &err)) << c.clips;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.clips << " → " << err;
  }
}

TEST(AnimationClips, LengthDefaultsToTheLastKeyOrEventAndSavesBack) {
  TestEngine t;
  ASSERT_TRUE(t.Load(Scene(R"([{"name": "A", "tracks": [{"property": "level", "keys": [[0.5, 1], [0.25, 0]]}],
                                "events": [{"time": 0.75, "method": "Say", "arg": "x"}]}])")));
  Animation* anim = t.Get<Animation>("/Bar");
  ASSERT_EQ(anim->clips.size(), 1u);
  // No length is given, so the latest time counts: the event at 0.75 lies after the last key at
  // 0.5.
  EXPECT_FLOAT_EQ(anim->clips[0].length, 0.75f);
  EXPECT_EQ(anim->clips[0].tracks[0].times, (std::vector<float>{0.25f, 0.5f}));  // keys sorted

  // What is saved loads into the same clip.
  Json saved, resaved;
  // The two saved forms are compared instead of the clips, so a value lost or changed on the way
  // through Save and Load shows up as a difference. This includes the length that was worked out
  // and not given.
  FieldCodec<AnimationClip>::Save(anim->clips[0], saved);
  AnimationClip again;
  LoadContext ctx;
  std::string err;
  ASSERT_TRUE(FieldCodec<AnimationClip>::Load(saved, again, ctx, err)) << err;
  FieldCodec<AnimationClip>::Save(again, resaved);
  EXPECT_EQ(resaved, saved);
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

TEST_F(AnimationTest, ScenarioStepChecksTheClipPlaying) {
  Load(kSlide);
  ScenarioContext ctx{t.engine(), [&](int n) { t.Frames(n); }};
  std::string err;
  // The lambda only tells whether the step passed; the reason for a failure stays in err, which
  // the checks below read.
  auto step = [&](const char* line) { return ScenarioSteps::Run(ctx, line, err) == ScenarioSteps::Outcome::kPassed; };
  EXPECT_TRUE(step("expect-animating /Bar false")) << err;
  anim->Play("Other");
  // Without a clip name, any playing clip is enough.
  EXPECT_TRUE(step("expect-animating /Bar true")) << err;
  EXPECT_TRUE(step("expect-animating /Bar true Other")) << err;
  EXPECT_FALSE(step("expect-animating /Bar true Slide"));
  EXPECT_EQ(err, "expect-animating /Bar Slide: expected true, found clip 'Other' playing");
  // Expecting false does not pass on an object that has no Animation, so a mistyped path cannot
  // look like a stopped clip.
  EXPECT_FALSE(step("expect-animating /Bar/Lamp false"));
  EXPECT_NE(err.find("expected an Animation"), std::string::npos);
}

}  // namespace
}  // namespace hb
