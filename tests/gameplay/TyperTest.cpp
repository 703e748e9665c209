/*
 * Runs text that types itself out one frame at a time and checks what a player would see and hear:
 * the mission introduction, the instruction box and the objective box, with the character count
 * they lean on tested alone. A scene test fixes the level, loads a scene, steps frames of a set
 * length, then reads the text, the sound's enabled flag and the animator that shows the way on.
 * The level picks the page or entry, so it is stored before the scene loads. Progress is counted
 * in frames, so the number and order of Frame calls matter as much as the expected strings.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/kit/tween/UIAnimator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GiveInstruction.h"
#include "gameplay/SetObjectiveInUI.h"
#include "gameplay/TextTyper.h"
#include "gameplay/TutorialObjectiveScript.h"
#include "gameplay/TypedText.h"
#include "tests/gameplay/MissionFixture.h"

namespace hb::test {
namespace {

constexpr const char* kPage = "/Canvas/Penguin/TutorialText";

// The helpers look their component up by path on each call, so no pointer is kept from one scene
// to the next. When Intro returns, the first character is already on screen, and the frame counts
// in the tests start from there.
class TyperTest : public MissionTest {
 protected:
  void Intro(int level, const std::function<void(Json&)>& edit = {}) { Play(level, edit, "MissionIntro"); }
  std::string Typed() { return t.Get<Text>(kPage)->text; }
  bool SoundOn() { return t.Get<AudioSource>(kPage)->enabled(); }
  bool NextShown() { return t.Get<UIAnimator>("/Canvas/Skip")->enabled(); }
  TutorialObjectiveScript* Script() { return t.Get<TutorialObjectiveScript>("/Intro"); }
  TextTyper* Typer() { return t.Get<TextTyper>(kPage); }
};

// One character stands when Intro returns and the other 39 take two frames each, so the loop ends
// at 1 + 39 * 2 = 79. The sound goes off one character before the end, while the way on stays
// hidden through the last character and comes within two more frames.
TEST_F(TyperTest, AFortyCharacterPageTakesEightyFramesAndItsSoundStopsAtTheThirtyNinth) {
  const std::string page = "The river runs north past the old mill.";  // 39 + 1 below
  ASSERT_EQ(page.size() + 1, 40u);
  Intro(2, [&](Json& doc) { FieldsIn(doc, "Intro", "TutorialObjectiveScript")["Level3Objectives"][0] = page + "!"; });
  int frames = 1;  // the first character shows on the first frame
  // Zero means "still sounding", so the first frame with the sound off is the one recorded.
  int soundStoppedAt = 0;
  // The limit of 200 frames ends the loop if typing stalls; the checks below then fail instead of
  // the test hanging.
  while (Typed().size() < 40 && frames < 200) {
    ASSERT_FALSE(NextShown());
    t.Frame(kFrame);
    ++frames;
    if (!soundStoppedAt && !SoundOn()) soundStoppedAt = static_cast<int>(Typed().size());
  }
  EXPECT_EQ(Typed(), page + "!");
  EXPECT_EQ(frames, 79);  // two frames a character
  EXPECT_EQ(soundStoppedAt, 39);
  EXPECT_FALSE(NextShown());
  t.Frames(2, kFrame);
  EXPECT_TRUE(NextShown());
  EXPECT_FALSE(Typer()->typing());
}

// Four frames after Intro give 1 + 4 / 2 = 3 characters. Sixty frozen frames add none, and the
// four after them add two, so typing goes on from where it stood without catching up.
TEST_F(TyperTest, TypingStandsStillWhileTimeIsFrozen) {
  Intro(2);
  t.Frames(4, kFrame);
  const std::string before = Typed();
  Time::SetTimeScale(0);
  t.Frames(60, kFrame);
  EXPECT_EQ(Typed(), before);
  Time::SetTimeScale(1);
  t.Frames(4, kFrame);
  EXPECT_EQ(Typed().size(), before.size() + 2);
}

TEST_F(TyperTest, SkipStopsThePageAtOnceAndTypesTheNextAfterASpace) {
  Intro(2);
  t.Frames(4, kFrame);
  EXPECT_EQ(Typed(), "Bri");
  Script()->SkipWork();
  EXPECT_EQ(Typed(), " p");
  EXPECT_EQ(Script()->i, 1);
  // Twenty frames leave room for ten more characters, so a first page still being typed would show
  // here.
  t.Frames(20, kFrame);
  EXPECT_EQ(Typed(), " p2");  // nothing of the first page comes back
  EXPECT_TRUE(Active("/Canvas/Upper"));
  EXPECT_TRUE(Active("/Canvas/Bottom"));
}

// The introduction sits first in the scene, yet the typer has read its
// element and level before the first page starts.
TEST_F(TyperTest, TheTyperIsSetUpBeforeTheIntroductionStarts) {
  Intro(5);
  EXPECT_EQ(Typer()->DummyNum, 5);
  EXPECT_EQ(Typer()->textComp.get(), t.Get<Text>(kPage));
  EXPECT_EQ(Typed(), "W");
  EXPECT_TRUE(SoundOn());
}

// Two Skips move through the pages and the third ends the introduction, which is why the log is
// checked both before and after it. The ending hides the penguin and brings up the controls, but
// it must leave the stored name alone.
TEST_F(TyperTest, LevelFiveEndsItsIntroductionWithoutTouchingTheName) {
  PlayerPrefs::SetString("UserName", "Keep");
  Intro(5);
  // The entry field holds a different name on purpose: if the ending stored the field, UserName
  // and the name plate would read "Other".
  t.Get<Text>("/Canvas/NameEntry/Text")->text = "Other";
  Script()->SkipWork();
  Script()->SkipWork();
  EXPECT_FALSE(t.log().Contains("Dummy Again"));
  Script()->SkipWork();
  EXPECT_TRUE(t.log().Contains("Dummy Again"));
  EXPECT_FALSE(Active("/Canvas/Penguin"));
  EXPECT_FALSE(Active("/Canvas/Skip"));
  EXPECT_FALSE(Active("/Canvas/NameEntry"));
  EXPECT_EQ(PlayerPrefs::GetString("UserName"), "Keep");
  EXPECT_EQ(t.Get<Text>("/Canvas/NamePlate")->text, "Keep");
  EXPECT_FALSE(PlayerPrefs::HasKey("Oncee"));
  for (const char* c : {"AttackButton", "RunButton", "JoyStick", "TrackPad", "PauseButton"})
    EXPECT_TRUE(Active(std::string("/Canvas/Controls/") + c)) << c;
}

// A one-page introduction of level 0 on a later run has no name entry to
// wait for: the first Skip ends it.
TEST_F(TyperTest, OnePageLevelZeroOnALaterRunEndsAtTheFirstSkip) {
  // Oncee marks that the game has been played before; with it set, level 0 has to end without
  // opening the name entry.
  PlayerPrefs::SetInt("Oncee", 1);
  PlayerPrefs::SetString("UserName", "Amber");
  Intro(0, [](Json& doc) {
    FieldsIn(doc, "Intro", "TutorialObjectiveScript")["Level1Objectives"] = Json::array({"Hello again."});
  });
  Script()->SkipWork();
  EXPECT_FALSE(Active("/Canvas/NameEntry"));
  EXPECT_TRUE(Active("/Canvas/Controls/JoyStick"));
  EXPECT_EQ(t.Get<Text>("/Canvas/NamePlate")->text, "Amber");
}

// Levels from 12 on have no pages: the typer types the message it holds,
// on every page.
TEST_F(TyperTest, ALevelWithoutPagesTypesTheMessageItHolds) {
  Intro(13, [](Json& doc) {
    FieldsIn(doc, "Canvas/Penguin/TutorialText", "TextTyper")["message"] = "Ride on.";
  });
  EXPECT_EQ(Typed(), "R");
  EXPECT_TRUE(SoundOn());
  // "Ride on." has eight characters and needs 1 + 7 * 2 = 15 frames in all, so twenty more cover
  // the typing and the two frames until the way on appears.
  t.Frames(20, kFrame);
  EXPECT_EQ(Typed(), "Ride on.");
  EXPECT_TRUE(NextShown());
  Script()->SkipWork();
  // The page index still moves on without any pages, and the same message starts again after the
  // usual space.
  EXPECT_EQ(Script()->i, 1);
  EXPECT_EQ(Typed(), " R");
  EXPECT_FALSE(LoggedError("TutorialObjectiveScript"));
}

// Level 1 reads Level2Objectives, which is cut here to one page, so the first Skip asks for page 1
// and finds none. Just the separating space is written, the sound is off and the way on is shown
// at once, so the player is not stuck on an empty page.
TEST_F(TyperTest, AShortPageArrayIsReportedAndLeavesTheWayOn) {
  Intro(1, [](Json& doc) {
    FieldsIn(doc, "Intro", "TutorialObjectiveScript")["Level2Objectives"] = Json::array({"Only one."});
  });
  EXPECT_FALSE(NextShown());
  Script()->SkipWork();
  EXPECT_TRUE(LoggedError("TutorialObjectiveScript: Level2Objectives has no page 1 for level 1"));
  EXPECT_EQ(Typed(), " ");
  EXPECT_FALSE(SoundOn());
  EXPECT_TRUE(NextShown());
}

TEST(TypedText, CountsCharactersNotBytes) {
  EXPECT_EQ(CharacterCount(""), 0);
  EXPECT_EQ(CharacterCount("abc"), 3);
  // The text is ten bytes but seven characters: ñ takes two bytes and the tick three. The literal
  // is split after \xB1 because a hex escape takes in every hex digit that follows, and the e of
  // "ejo" is one.
  EXPECT_EQ(CharacterCount("A\xC3\xB1" "ejo \xE2\x9C\x93"), 7);  // "Añejo ✓"
  // Two continuation bytes with no lead byte count together as one character.
  EXPECT_EQ(CharacterCount("\x80\x80"), 1);  // stray continuation bytes
}

// Penguin starts inactive so that GiveInstruction has nothing to do until a test calls the
// character. The controls start hidden and the minimap at half scale, so each change that closing
// makes can be seen.
const char* kInstructionScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Penguin", "active": false, "children": [
      { "name": "Say", "components": [
        { "type": "Text" },
        { "type": "AudioSource", "enabled": false, "fields": { "playOnAwake": true, "loop": true,
            "clip": { "generate": "tone", "seconds": 0.2, "frequency": 900 } } },
        { "type": "GiveInstruction", "fields": {
            "uiAnimator": "/Canvas/Penguin/Close#UIAnimator",
            "GuideInst": ["Walk to the gate.", "Jump the fence.", "Hi!"],
            "PenguinImage": "/Canvas/Penguin",
            "AttackButton": "/Canvas/AttackButton", "RunButton": "/Canvas/RunButton",
            "MoveJoystick": "/Canvas/JoyStick", "TrackPad": "/Canvas/TrackPad",
            "MiniMap": "/Canvas/MiniMap", "ObjImage": "/Canvas/Objective" } } ] },
      { "name": "Close", "components": [ { "type": "Button" }, { "type": "UIAnimator", "enabled": false } ] } ] },
    { "name": "AttackButton", "active": false }, { "name": "RunButton", "active": false },
    { "name": "JoyStick", "active": false }, { "name": "TrackPad", "active": false },
    { "name": "MiniMap", "transform": { "scale": [0.5, 0.5, 0.5] } },
    { "name": "Objective", "active": false } ] } ] })";

class InstructionTest : public MissionTest {
 protected:
  // The level is stored before the load so that the scene finds it. A failed ASSERT_TRUE returns
  // from Load alone, and the calling test runs on.
  void Load(int level) {
    PlayerPrefs::SetInt("Level_Num", level);
    std::string err;
    ASSERT_TRUE(t.Load(kInstructionScene, &err)) << err;
    t.Frame(kFrame);
  }
  Text* Say() { return t.Get<Text>("/Canvas/Penguin/Say"); }
};

// Level 1 picks GuideInst entry 1, as entries count from 0. Its 15 characters fit well within the
// forty frames, after which the sound is off and the close button's animator on.
TEST_F(InstructionTest, TheLevelsInstructionTypesItselfAndCloseGivesTheControlsBack) {
  Load(1);
  t.Frames(10, kFrame);
  EXPECT_EQ(Say()->text, "");  // nothing until the character is called
  t.Find("/Canvas/Penguin")->SetActive(true);
  t.Frame(kFrame);
  EXPECT_EQ(Say()->text, "J");
  EXPECT_TRUE(t.Get<AudioSource>("/Canvas/Penguin/Say")->enabled());
  t.Frames(40, kFrame);
  EXPECT_EQ(Say()->text, "Jump the fence.");
  EXPECT_FALSE(t.Get<AudioSource>("/Canvas/Penguin/Say")->enabled());
  EXPECT_TRUE(t.Get<UIAnimator>("/Canvas/Penguin/Close")->enabled());

  // Cross undoes the whole call: it hides the character, returns the controls, enlarges the
  // minimap and turns the animator off again for the next call.
  t.Get<GiveInstruction>("/Canvas/Penguin/Say")->Cross();
  for (const char* c : {"AttackButton", "RunButton", "JoyStick", "TrackPad", "Objective"})
    EXPECT_TRUE(Active(std::string("/Canvas/") + c)) << c;
  EXPECT_FALSE(Active("/Canvas/Penguin"));
  EXPECT_EQ(t.Find("/Canvas/MiniMap")->transform()->localScale(), Vector3(1.35f, 1.35f, 1.35f));
  EXPECT_FALSE(t.Get<UIAnimator>("/Canvas/Penguin/Close")->enabled());

  // Called again, the character shows the finished text at once.
  t.Find("/Canvas/Penguin")->SetActive(true);
  // One frame is enough for the full text here, whereas a fresh start would show just "J".
  t.Frame(kFrame);
  EXPECT_EQ(Say()->text, "Jump the fence.");
}

// Three characters leave little room for a stop that comes before the end of the text, so the
// sound's end is checked separately for a text this short.
TEST_F(InstructionTest, AShortInstructionStillSilencesTheTypingSound) {
  Load(2);
  t.Find("/Canvas/Penguin")->SetActive(true);
  t.Frames(10, kFrame);
  EXPECT_EQ(Say()->text, "Hi!");
  EXPECT_FALSE(t.Get<AudioSource>("/Canvas/Penguin/Say")->enabled());
}

// Level 6 lies past the three entries. The text stays empty, but the close animator is switched on
// so that the player can still leave the box.
TEST_F(InstructionTest, ALevelBeyondTheInstructionsIsReported) {
  Load(6);
  t.Find("/Canvas/Penguin")->SetActive(true);
  t.Frames(3, kFrame);
  EXPECT_TRUE(LoggedError("GiveInstruction: GuideInst has no entry for level 6"));
  EXPECT_EQ(Say()->text, "");
  EXPECT_TRUE(t.Get<UIAnimator>("/Canvas/Penguin/Close")->enabled());
}

TEST_F(InstructionTest, TheObjectiveBoxShowsTheLevelsTextAndPicture) {
  PlayerPrefs::SetInt("Level_Num", 1);
  std::string err;
  ASSERT_TRUE(t.Load(R"({ "objects": [ { "name": "Box", "active": false, "children": [
      { "name": "Text", "components": [ { "type": "Text" } ] },
      { "name": "Picture", "components": [ { "type": "Image" } ] } ],
    "components": [ { "type": "SetObjectiveInUI", "fields": {
      "ObjText": "/Box/Text#Text", "ObjImage": "/Box/Picture#Image",
      "LevelObjectives": ["Find the cart.", "Collect the herbs."] } } ] } ] })", &err)) << err;
  auto* objective = t.Get<SetObjectiveInUI>("/Box");
  auto herbs = Sprite::FromTexture(std::make_shared<Texture>());
  // The pictures are set from code while the box is inactive, because they must be there when it
  // wakes. The null in place 0 shows that level 1 takes entry 1 from both lists.
  objective->LevelImages = {nullptr, herbs};
  t.Find("/Box")->SetActive(true);  // wakes now
  EXPECT_EQ(t.Get<Text>("/Box/Text")->text, "Collect the herbs.");
  EXPECT_EQ(t.Get<Image>("/Box/Picture")->sprite, herbs);

  // Level 4 has neither text nor picture here, and each list is reported by itself: the first gap
  // does not hide the second. The box is active this time, so the load alone wakes it and no frame
  // is needed.
  PlayerPrefs::SetInt("Level_Num", 4);
  ASSERT_TRUE(t.Load(R"({ "objects": [ { "name": "Box", "components": [ { "type": "SetObjectiveInUI",
      "fields": { "LevelObjectives": ["a"] } } ] } ] })", &err)) << err;
  EXPECT_TRUE(LoggedError("SetObjectiveInUI: LevelObjectives has no entry for level 4"));
  EXPECT_TRUE(LoggedError("SetObjectiveInUI: LevelImages has no entry for level 4"));
}

}  // namespace
}  // namespace hb::test
