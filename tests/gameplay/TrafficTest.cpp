/*
 * Drives the traffic lights, the level's traffic signals and the level tables in small scenes
 * written as JSON in the tests. The light tests step a SignalController by chosen frame lengths
 * and read the lamps back from the emission colours of three renderers. The level tests load a
 * scene and look at what waking did to objects, subscribers and the SessionManager statics. Those
 * statics are shared by the whole process, so the level test sets them before loading and clears
 * the ones it changes later.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/MeshRenderer.h"
#include "foundation/SessionManager.h"
#include "gameplay/Level.h"
#include "gameplay/LevelDetail.h"
#include "gameplay/LevelManager.h"
#include "gameplay/SignalController.h"
#include "gameplay/SignalInfo.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;
using L = SignalInfo::SignalLightType;

// The same colours as the On and Off fields in SignalScene. They are compared with ==, so change
// both places together.
const Color kRedOn{1, 0, 0, 1}, kYellowOn{1, 1, 0, 1}, kGreenOn{0, 1, 0, 1}, kOff{0.1f, 0.1f, 0.1f, 1};

// The times text is pasted straight after the last field of the controller, so it has to begin
// with a comma, as in `, "redLightTime": 1`. Left empty, the controller keeps its default times.
std::string SignalScene(const std::string& times = "") {
  return R"({"objects": [
    {"name": "Red", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "material": {"color": [1, 1, 1, 1]}}}]},
    {"name": "Yellow", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "material": {"color": [1, 1, 1, 1]}}}]},
    {"name": "Green", "components": [{"type": "MeshRenderer", "fields": {"mesh": "cube", "material": {"color": [1, 1, 1, 1]}}}]},
    {"name": "Light", "components": [{"type": "SignalController", "fields": {
      "redMat": "/Red", "yellowMat": "/Yellow", "greenMat": "/Green",
      "redMatColorOn": [1, 0, 0, 1], "yellowMatColorOn": [1, 1, 0, 1], "greenMatColorOn": [0, 1, 0, 1],
      "redMatColorOff": [0.1, 0.1, 0.1, 1], "yellowMatColorOff": [0.1, 0.1, 0.1, 1],
      "greenMatColorOff": [0.1, 0.1, 0.1, 1])" + times + R"(}}]}
  ]})";
}

// Loads one light with its three lamps. The constructor uses EXPECT because ASSERT contains a
// return statement, which a constructor does not allow.
struct SignalRig {
  TestEngine t;
  SignalController* sig = nullptr;
  explicit SignalRig(const std::string& times = "") {
    std::string err;
    EXPECT_TRUE(t.Load(SignalScene(times), &err)) << err;
    sig = t.Get<SignalController>("/Light");
    t.engine().time().maximumDeltaTime = 1;  // so a long frame stays long
  }
  Color Glow(const char* path) { return t.Get<MeshRenderer>(path)->material().GetColor("_EmissionColor"); }
  // Which lamp glows; "" when none or more than one.
  std::string Lit() {
    // Compares each lamp with its own On colour. Before the first change no lamp matches, so the
    // result is empty.
    std::string lit;
    int n = 0;
    if (Glow("/Red") == kRedOn) lit = "red", ++n;
    if (Glow("/Yellow") == kYellowOn) lit = "yellow", ++n;
    if (Glow("/Green") == kGreenOn) lit = "green", ++n;
    return n == 1 ? lit : "";
  }
};

TEST(SignalController, DefaultCycleLightsRedAfter20ThenYellow2GreenTen) {
  SignalRig r;
  // A quarter second is exact in binary, so adding it up brings no drift and changes can be pinned
  // to one frame.
  const double dt = 0.25;
  r.t.Frame(dt);  // start: lamps untouched
  // activeLight names the lamp that lights at the next change, which is why it says RED while all
  // lamps are still untouched.
  EXPECT_EQ(r.sig->activeLight, L::RED);
  EXPECT_EQ(r.Lit(), "");
  // Phase changes land on exact frames: 20 s, then 2 s, 10 s, 20 s later.
  struct Step {
    double at;
    const char* lit;
  } steps[] = {{20, "red"}, {22, "yellow"}, {32, "green"}, {52, "red"}, {54, "yellow"}};
  double now = dt;
  for (const Step& s : steps) {
    // Stops one frame short of the change. For the first step the loop ends at 19.75 s, the lamps
    // are checked, and the next frame reaches 20 s.
    while (now + dt < s.at - 1e-9) {
      r.t.Frame(dt);
      now += dt;
    }
    std::string before = r.Lit();
    EXPECT_NE(before, s.lit) << "lit early, at " << now;
    r.t.Frame(dt);
    now += dt;
    EXPECT_EQ(r.Lit(), s.lit) << "at " << now;
  }
  // The last step left yellow on. The other two must have the exact Off colour, which Lit does not
  // check.
  EXPECT_EQ(r.Glow("/Red"), kOff);
  EXPECT_EQ(r.Glow("/Green"), kOff);
}

TEST(SignalController, LongFrameOverAChangeMakesOneChangeAndDropsTheRest) {
  SignalRig r(R"(, "redLightTime": 1.2, "yellowLightTime": 3, "greenLightTime": 4)");
  r.t.Frame(0.5);  // 0.7 left
  r.t.Frame(0.5);  // 0.2 left
  EXPECT_EQ(r.Lit(), "");
  r.t.Frame(0.5);  // crosses the change by 0.3: red, and the red phase is a full 3 s
  EXPECT_EQ(r.Lit(), "red");
  // At a change the lamp named by activeLight goes on, activeLight moves to the next one, and the
  // timer takes that next one's time. So red stays lit for yellowLightTime, here 3 s.
  EXPECT_EQ(r.sig->activeLight, L::YELLOW);
  EXPECT_FLOAT_EQ(r.sig->tmpTime, 3);
  r.t.Frames(5, 0.5);  // 0.5 left
  EXPECT_EQ(r.Lit(), "red");
  // The timer reaches exactly zero here, which already counts as run out.
  r.t.Frame(0.5);
  EXPECT_EQ(r.Lit(), "yellow");
  EXPECT_FLOAT_EQ(r.sig->tmpTime, 4);
}

TEST(SignalController, StandsStillAtTimeScaleZero) {
  SignalRig r(R"(, "redLightTime": 1)");
  r.t.Frame(0.5);
  // Set after half of the 1 s has gone, so the remaining 0.5 must survive 20 frames.
  Time::SetTimeScale(0);
  r.t.Frames(20, 0.5);
  EXPECT_FLOAT_EQ(r.sig->tmpTime, 0.5f);
  EXPECT_EQ(r.Lit(), "");
}

TEST(SignalController, ChangeLightVarCyclesAndLeavesStrangeValues) {
  SignalRig r;
  struct {
    L from, to;
  } cases[] = {{L::RED, L::YELLOW}, {L::YELLOW, L::GREEN}, {L::GREEN, L::RED}, {static_cast<L>(7), static_cast<L>(7)}};
  // The value 7 is outside the enumeration and has to come back unchanged.
  for (auto c : cases) {
    r.sig->activeLight = c.from;
    r.sig->changeLightVar();
    EXPECT_EQ(r.sig->activeLight, c.to);
  }
  r.sig->changeLightState(static_cast<L>(9));  // all dark
  EXPECT_EQ(r.Glow("/Red"), kOff);
  EXPECT_EQ(r.Glow("/Yellow"), kOff);
  EXPECT_EQ(r.Glow("/Green"), kOff);
}

TEST(SignalInfo, OneLampOnAndStrangeValueLeavesAllOff) {
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "R"}, {"name": "Y"}, {"name": "G"},
    {"name": "Info", "components": [{"type": "SignalInfo", "fields": {"red": "/R", "yellow": "/Y", "green": "/G"}}]}]})"));
  auto* info = t.Get<SignalInfo>("/Info");
  info->onLight(L::YELLOW);
  EXPECT_FALSE(t.Find("/R")->activeSelf());
  EXPECT_TRUE(t.Find("/Y")->activeSelf());
  EXPECT_FALSE(t.Find("/G")->activeSelf());
  info->onLight(static_cast<L>(3));
  EXPECT_FALSE(t.Find("/R")->activeSelf() || t.Find("/Y")->activeSelf() || t.Find("/G")->activeSelf());
}

TEST(LevelDetail, EveryEnablingRaisesSignalThenGameOver) {
  TestEngine t;
  std::string order;
  Connection a = LevelDetail::onTrafficSignalEve.Connect([&] { order += "S"; });
  Connection b = LevelDetail::onTrafficGameover.Connect([&] { order += "G"; });
  // "Both" raises the two signals and "None" raises neither, so any extra letter in order would
  // come from "None".
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "Both", "components": [{"type": "LevelDetail", "fields": {"gameoverWithTraffic": true}}]},
    {"name": "None", "components": [{"type": "LevelDetail", "fields": {"trafficSignals": false}}]}]})"));
  EXPECT_EQ(order, "SG");
  t.Find("/Both")->SetActive(false);
  t.Find("/Both")->SetActive(true);
  t.Find("/None")->SetActive(false);
  t.Find("/None")->SetActive(true);
  EXPECT_EQ(order, "SGSG");
  // The handlers write to the local string order while the signals belong to the class, so they
  // are cut off before the string goes away.
  a.Disconnect();
  b.Disconnect();
  t.Find("/Both")->SetActive(false);
  t.Find("/Both")->SetActive(true);  // no subscribers: nothing
  EXPECT_EQ(order, "SGSG");
}

TEST(Level, WakeBringsOutLaterVehiclesAndResetsTheSession) {
  // Leftovers from an imagined earlier level, set before the load so that the zeros found below
  // must come from waking.
  SessionManager::VehicleNo = 2;
  SessionManager::GameStart = true;
  SessionManager::timeI = 40;
  SessionManager::GameComplete = true;
  TestEngine t;
  ASSERT_TRUE(t.Load(R"({"objects": [
    {"name": "V1", "active": false}, {"name": "V2", "active": false}, {"name": "V3", "active": false},
    {"name": "P1"}, {"name": "P2"}, {"name": "P3"},
    {"name": "Cars", "components": [{"type": "Level", "fields": {"levelthing": [
      {"Name": "a", "Vehicle": "/V1", "Parking": "/P1"}, {"Name": "b", "Vehicle": "/V2", "Parking": "/P2"},
      {"Name": "c", "Vehicle": "/V3", "Parking": "/P3"}]}}]},
    {"name": "Table", "components": [{"type": "LevelManager", "fields": {"levelsInfo": ["/D0", "/D1"]}}]},
    {"name": "D0", "components": [{"type": "LevelDetail"}]}, {"name": "D1", "components": [{"type": "LevelDetail"}]}
  ]})"));
  // The first record is left as the document has it: its vehicle stays off and its parking place
  // on. The later records are turned the other way round.
  EXPECT_FALSE(t.Find("/V1")->activeSelf());
  EXPECT_TRUE(t.Find("/P1")->activeSelf());
  EXPECT_TRUE(t.Find("/V2")->activeSelf() && t.Find("/V3")->activeSelf());
  EXPECT_FALSE(t.Find("/P2")->activeSelf() || t.Find("/P3")->activeSelf());
  EXPECT_EQ(SessionManager::VehicleNo, 0);
  EXPECT_FALSE(SessionManager::GameStart || SessionManager::GameComplete);
  EXPECT_EQ(SessionManager::timeI, 0);
  EXPECT_EQ(Level::instance.get(), t.Get<Level>("/Cars"));
  t.Frame();
  // The vehicle count is checked after a frame, unlike the values that waking resets.
  EXPECT_EQ(SessionManager::TotolVehicleInLevel, 3);
  EXPECT_EQ(Level::instance->getlevelThings().Name, "a");
  SessionManager::VehicleNo = 7;  // past the table: an empty record, not a crash
  EXPECT_EQ(Level::instance->getlevelThings().Vehicle.get(), nullptr);
  SessionManager::VehicleNo = 0;

  auto* table = t.Get<LevelManager>("/Table");
  SessionManager::CurrentLevel = 1;
  EXPECT_EQ(table->getCurrentLevel(), t.Get<LevelDetail>("/D1"));
  // The table has two entries, so index 5 gives null.
  SessionManager::CurrentLevel = 5;
  EXPECT_EQ(table->getCurrentLevel(), nullptr);
  SessionManager::CurrentLevel = 0;
}

}  // namespace
}  // namespace hb
