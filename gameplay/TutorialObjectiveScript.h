// The introduction of a level: objective pages typed between two letterbox
// bars and paged with Skip. On level 0 the first run ends in the name entry;
// every introduction ends with the on-screen controls switched on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class Text;
class TextTyper;

class TutorialObjectiveScript : public Component {
  HB_COMPONENT(TutorialObjectiveScript)
 public:
  static constexpr int kLevelsWithPages = 12;

  // LevelNObjectives holds the pages of level N - 1. Every level is paged
  // over the length of Level1Objectives.
  std::vector<std::string> Level1Objectives, Level2Objectives, Level3Objectives, Level4Objectives,
      Level5Objectives, Level6Objectives, Level7Objectives, Level8Objectives, Level9Objectives,
      Level10Objectives, Level11Objectives, Level12Objectives;
  Ref<Text> TutorialText;  // carries the TextTyper
  int i = 0;               // the page on screen
  Ref<Text> NamePlate;
  Ref<Text> InputName;     // what the player typed in the name entry
  Ref<GameObject> InputObject;  // the name-entry box; its position tween slides it away
  Ref<GameObject> OkButton;
  Ref<GameObject> SkipButton;
  Ref<GameObject> PenguinImage;
  Ref<GameObject> Upper;   // letterbox bars, with clips "Upper" and "Bottom"
  Ref<GameObject> Bottom;
  Ref<GameObject> AttackButton;
  Ref<GameObject> RunButton;
  Ref<GameObject> WalkJoystick;
  Ref<GameObject> TrackPad;
  Ref<GameObject> PauseButton;
  int DummyNum = 0;        // the level
  // Shown in the name entry when OK is pressed with no name typed; the
  // entry then stays open.
  Ref<Text> NameHint;
  std::string nameHintText = "Please type your name first.";

  // The page array of `level`, or null for a level without pages.
  const std::vector<std::string>* Pages(int level) const;
  // Page `page` of `level`, or null (logged) when there is none.
  const std::string* Page(int level, int page) const;

  void SkipWork();
  void EnterNameOKFunction();
  void OnButtons();

  void Start() override;

 private:
  TextTyper* Typer() const;
  void RestartBars();
  void CloseIntroduction();
};

}  // namespace hb
