/*
 * Drives GoriilaScript through a small scene with three horses, three sound objects and a touch
 * joystick. HorseRig stores a horse choice, runs the first frame and gives access to the animator
 * flags and active states that the script changes. The tests then hold an input axis or call the
 * script's button methods, advance frames and read the results. Attack and swim state live in
 * static flags, which outlast a single scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "character/SwimScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/InputService.h"
#include "engine/kit/character/ThirdPersonController.h"
#include "engine/kit/joystick/TouchJoystick.h"
#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/GoriilaScript.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

// The four flags start false, so a flag that a test finds true was set during the run.
std::string Horse(int i, bool active) {
  return R"({"name": "H)" + std::to_string(i) + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "Animator", "fields": {"parameters":
           {"Idle": false, "Walk": false, "Run": false, "Attack": false}}}]})";
}

// Horse 1 starts shown, so "the others are not touched" can be seen.
const std::string kScene = R"({"objects": [
  {"name": "Player", "components": [
    {"type": "Animator", "fields": {"parameters": {"Speed": 0.0}}},
    {"type": "ThirdPersonController", "fields": {"joystick": "/Canvas/Stick#TouchJoystick"}},
    {"type": "GoriilaScript", "fields": {
      "horses": ["/Player/H0", "/Player/H1", "/Player/H2"],
      "WalkSound": "/Player/Walk", "RunSound": "/Player/Run", "AttackSound": "/Player/Attack",
      "JoyStick": "/Canvas/Stick"}}],
   "children": [)" + Horse(0, false) + "," + Horse(1, true) + "," + Horse(2, false) + R"(,
     {"name": "Walk", "active": false}, {"name": "Run", "active": false}, {"name": "Attack", "active": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [{"type": "TouchJoystick"}]}]}
]})";

// Order matters here: the preferences are cleared and the choice stored before the first frame,
// because that frame is where the script picks its horse. SwimFlag is static and is put back so
// that an earlier test cannot leave the next rig swimming.
struct HorseRig {
  TestEngine t;
  GoriilaScript* controls = nullptr;
  InputService* input = nullptr;
  explicit HorseRig(int selected) {
    std::string err;
    EXPECT_TRUE(t.Load(kScene, &err)) << err;
    PlayerPrefs::DeleteAll();
    // -1 stores nothing, which makes it the case of a player who never chose. A stored negative
    // choice therefore needs another number, such as -1000 below.
    if (selected != -1) PlayerPrefs::SetInt("SelectedPlayer", selected);
    controls = t.Get<GoriilaScript>("/Player");
    input = t.engine().Get<InputService>();
    SwimScript::SwimFlag = false;
    t.Frame();
  }
  // Reads the object's own switch and ignores its parents. The path must exist, as the result of
  // Find is used directly.
  bool active(const char* path) { return t.Find(path)->activeSelf(); }
  bool param(int horse, const char* name) {
    return t.Get<Animator>("/Player/H" + std::to_string(horse))->GetBool(name);
  }
  TouchJoystick* stick() { return t.Get<TouchJoystick>("/Canvas/Stick"); }
};

TEST(GoriilaScript, ShowsTheChosenHorseOnly) {
  struct Case {
    int selected;  // -1: no stored choice
    int shown;
  };
  for (Case c : {Case{2, 2}, Case{-1, 0}, Case{0, 0}}) {
    HorseRig r(c.selected);
    for (int i = 0; i < 3; ++i) {
      bool expected = i == c.shown || i == 1;  // horse 1 keeps its scene state
      EXPECT_EQ(r.active(("/Player/H" + std::to_string(i)).c_str()), expected) << c.selected << " " << i;
    }
    r.t.Frames(2);
    EXPECT_TRUE(r.param(c.shown, "Idle")) << c.selected;  // the chosen horse is the one animated
    if (c.shown != 1) {
      EXPECT_FALSE(r.param(1, "Idle"));
    }
  }
}

TEST(GoriilaScript, ChoiceOutsideTheHorsesIsReportedAndRidesHorseZero) {
  // With horses 0 to 2, 3 is the first index past the end; 99 lies far beyond it and -1000 lies
  // below the range.
  for (int bad : {3, 99, -1000}) {
    HorseRig r(bad);
    EXPECT_TRUE(r.t.log().Contains("horses[" + std::to_string(bad) + "]")) << bad;
    EXPECT_TRUE(r.active("/Player/H0")) << bad;
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayer", 0), bad);  // the stored choice is left alone
    r.controls->AttackOn();
    r.t.Frames(3);
    EXPECT_TRUE(GoriilaScript::AttackFlag);
    EXPECT_TRUE(r.param(0, "Attack"));
  }
}

TEST(GoriilaScript, WalkRunAndIdleFollowTheController) {
  HorseRig r(2);
  // The override stays in force until it is cleared, so the horse is still being steered when
  // running is switched on and off. That is why RunHorseOff leads back to Walk and not to Idle.
  r.input->SetAxisOverride("Vertical", 1);
  r.t.Frames(3);
  EXPECT_TRUE(r.param(2, "Walk"));
  EXPECT_FALSE(r.param(2, "Run"));
  EXPECT_TRUE(r.active("/Player/Walk"));
  EXPECT_FALSE(r.active("/Player/Run"));

  r.controls->RunHorse();
  r.t.Frames(2);
  EXPECT_FALSE(r.param(2, "Walk"));
  EXPECT_TRUE(r.param(2, "Run"));
  EXPECT_TRUE(r.active("/Player/Run"));
  EXPECT_FALSE(r.active("/Player/Walk"));

  r.controls->RunHorseOff();
  r.t.Frames(2);
  EXPECT_TRUE(r.param(2, "Walk"));
  EXPECT_FALSE(r.param(2, "Run"));
  EXPECT_TRUE(r.active("/Player/Walk"));

  r.input->ClearAxisOverride("Vertical");
  r.t.Frames(3);
  EXPECT_TRUE(r.param(2, "Idle"));
  EXPECT_FALSE(r.param(2, "Walk"));
  EXPECT_FALSE(r.active("/Player/Walk"));
  EXPECT_FALSE(r.active("/Player/Run"));
}

TEST(GoriilaScript, OneAttackAtATimeEndingTwoAndAHalfSecondsAfterItStarted) {
  HorseRig r(2);
  r.input->SetAxisOverride("Vertical", 1);
  r.t.Frames(3);
  r.controls->AttackOn();
  EXPECT_TRUE(GoriilaScript::AttackFlag);
  // The static is also reachable by name through the type registry, and both views must agree.
  EXPECT_EQ(StaticFields::Find("AttackFlag")->Value(), Json(true));
  EXPECT_TRUE(r.param(2, "Attack"));
  EXPECT_TRUE(r.active("/Player/Attack"));
  EXPECT_FALSE(r.stick()->enabled());

  // No steering while attacking, keyboard included.
  Vector3 at = r.t.Find("/Player")->transform()->position();
  r.t.RunSeconds(1.0);
  EXPECT_NEAR(glm::length(r.t.Find("/Player")->transform()->position() - at), 0, 1e-4);
  r.controls->AttackOn();  // ignored: does not restart the timer
  // 1.0 + 1.4 = 2.4 s since the first AttackOn, so the attack still runs; 0.15 s more passes the
  // 2.5 s mark. Had the second call restarted the timer, the attack would last until 3.5 s.
  r.t.RunSeconds(1.4);
  EXPECT_TRUE(GoriilaScript::AttackFlag);
  r.t.RunSeconds(0.15);
  EXPECT_FALSE(GoriilaScript::AttackFlag);
  EXPECT_FALSE(r.param(2, "Attack"));
  EXPECT_TRUE(r.param(2, "Idle"));
  EXPECT_FALSE(r.active("/Player/Attack"));
  EXPECT_TRUE(r.stick()->enabled());
  // The axis has been held all along, so movement returns without new input.
  r.t.Frames(3);
  EXPECT_GT(glm::length(r.t.Find("/Player")->transform()->position() - at), 0.05f);
}

TEST(GoriilaScript, SwimmingFreezesIdleAndTheEndOfAnAttack) {
  HorseRig r(0);
  r.controls->AttackOn();
  SwimScript::SwimFlag = true;
  // Cleared by hand so that a write during the swim would show: if the script still updated Idle,
  // it could turn true again.
  r.t.Get<Animator>("/Player/H0")->SetBool("Idle", false);
  // Longer than the 2.5 s an attack normally lasts, yet the flag and the disabled joystick stay as
  // they were.
  r.t.RunSeconds(3);
  EXPECT_TRUE(GoriilaScript::AttackFlag);
  EXPECT_FALSE(r.param(0, "Idle"));
  EXPECT_FALSE(r.stick()->enabled());
  SwimScript::SwimFlag = false;
  r.controls->AttackOff();
  EXPECT_FALSE(GoriilaScript::AttackFlag);
  EXPECT_TRUE(r.stick()->enabled());
  EXPECT_NE(StaticFields::Find("SwimFlag"), nullptr);
}

}  // namespace
}  // namespace hb
