/*
 * Checks FTimer's text format and its counting in a test engine, where a clock component writes
 * into a separate label. Each test builds its own TimerRig, sets the timer, advances frames by
 * hand and reads the label back. A newly set value is shown raw, and the mm:ss form appears with
 * the next counted frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/FTimer.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

struct TimerRig {
  TestEngine t;
  FTimer* timer = nullptr;
  Text* text = nullptr;
  TimerRig() {
    std::string err;
    // EXPECT rather than ASSERT: a fatal assertion returns from its function, which a constructor
    // does not allow.
    EXPECT_TRUE(t.Load(R"({"objects": [{"name": "Label", "components": [{"type": "Text"}]},
      {"name": "Clock", "components": [{"type": "FTimer", "fields": {"timeText": "/Label"}}]}]})", &err)) << err;
    timer = t.Get<FTimer>("/Clock");
    text = t.Get<Text>("/Label");
  }
};

// Seconds are cut, not rounded: 599.5 is 9 * 60 + 59.5 and gives 09:59. Negative times keep zero
// minutes and put the whole amount in the seconds, so -75 gives 00:-75.
TEST(FTimer, FormatsEveryRowOfTheTable) {
  TimerRig r;
  struct {
    float t;
    const char* text;
  } rows[] = {{0, "00:00"},       {5.7f, "00:05"},    {59.9f, "00:59"},   {60, "01:00"},
              {754.2f, "12:34"},  {599.5f, "09:59"},  {6000, "100:00"},   {-0.5f, "00:-0"},
              {-12.3f, "00:-12"}, {3599.9f, "59:59"}, {-75, "00:-75"}};
  for (auto row : rows) EXPECT_EQ(r.timer->getFormatedTime(row.t), row.text) << row.t;
}

TEST(FTimer, CompleteDigitPadsShortTextsOnly) {
  TimerRig r;
  EXPECT_EQ(r.timer->completeDigitWithFormat("7", 2), "07");
  EXPECT_EQ(r.timer->completeDigitWithFormat("123", 2), "123");
  EXPECT_EQ(r.timer->completeDigitWithFormat("", 3), "000");
  EXPECT_EQ(r.timer->completeDigitWithFormat("-1", 2), "-1");
}

TEST(FTimer, ReverseCountShowsTheStartThenCountsPastZero) {
  TimerRig r;
  r.timer->setReverseCounter(90);
  EXPECT_EQ(r.text->text, "90");
  r.t.Frame(0.25);
  EXPECT_EQ(r.text->text, "01:29");
  // 89.75 s are left after the first frame, so this run ends at zero, and the next frame reaches
  // -0.25.
  r.t.RunSeconds(89.75, 0.25);
  EXPECT_NEAR(r.timer->getCurrentTime(), 0, 1e-3);
  EXPECT_EQ(r.text->text, "00:00");
  r.t.Frame(0.25);
  EXPECT_EQ(r.text->text, "00:-0");
  r.t.RunSeconds(1, 0.25);
  EXPECT_EQ(r.text->text, "00:-1");
}

TEST(FTimer, StopStartContinuesAndResetShowsZeroThenCountsOn) {
  TimerRig r;
  r.timer->startTimer(12.5f);
  EXPECT_EQ(r.text->text, "12.5");
  r.t.RunSeconds(2, 0.25);
  r.timer->stopTimer();
  r.t.RunSeconds(5, 0.25);
  EXPECT_FLOAT_EQ(r.timer->getCurrentTime(), 14.5f);
  EXPECT_EQ(r.text->text, "00:14");
  r.timer->startTimer();
  // 14.5 + 46 = 60.5, which shows that the five stopped seconds were not counted.
  r.t.RunSeconds(46, 0.25);
  EXPECT_EQ(r.text->text, "01:00");
  r.timer->resetTimer();
  EXPECT_EQ(r.text->text, "0");
  r.t.Frame(0.25);
  EXPECT_EQ(r.text->text, "00:00");
  r.timer->setTimer(3);  // counting goes on
  EXPECT_EQ(r.text->text, "3");
  EXPECT_TRUE(r.timer->canCountdown);
  Time::SetTimeScale(0);
  r.t.Frames(10, 0.25);
  EXPECT_FLOAT_EQ(r.timer->getCurrentTime(), 3);
}

}  // namespace
}  // namespace hb
