#include "gameplay/TutorialObjectiveScript.h"

#include "engine/anim/Animation.h"
#include "engine/core/ContentError.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/tween/UIPositionTween.h"
#include "engine/ui/Text.h"
#include "gameplay/MissionSupport.h"
#include "gameplay/TextTyper.h"

namespace hb {

using mission::SetActive;

const std::vector<std::string>* TutorialObjectiveScript::Pages(int level) const {
  // The position in this table is the level number, so level 4 yields Level5Objectives. The
  // pointers lead to this component's own members and are good only as long as it lives.
  const std::array<const std::vector<std::string>*, kLevelsWithPages> all{
      &Level1Objectives, &Level2Objectives, &Level3Objectives,  &Level4Objectives,
      &Level5Objectives, &Level6Objectives, &Level7Objectives,  &Level8Objectives,
      &Level9Objectives, &Level10Objectives, &Level11Objectives, &Level12Objectives};
  if (level < 0 || level >= kLevelsWithPages) return nullptr;
  return all[static_cast<size_t>(level)];
}

const std::string* TutorialObjectiveScript::Page(int level, int page) const {
  const std::vector<std::string>* pages = Pages(level);
  if (!pages) {
    HB_CONTENT_ERROR("no objective pages for level " + std::to_string(level));
    return nullptr;
  }
  if (page < 0 || static_cast<size_t>(page) >= pages->size()) {
    HB_CONTENT_ERROR("Level" + std::to_string(level + 1) + "Objectives has no page " +
               std::to_string(page) + " for level " + std::to_string(level));
    return nullptr;
  }
  return &(*pages)[static_cast<size_t>(page)];
}

// Null when the text is unset or carries no typer, so callers test the result before use.
TextTyper* TutorialObjectiveScript::Typer() const {
  Text* text = TutorialText.get();
  return text ? text->GetComponent<TextTyper>() : nullptr;
}

void TutorialObjectiveScript::Start() {
  DummyNum = mission::StoredLevel();
  // Must come before StartTyping, which reads i to choose its page.
  i = 0;
  if (TextTyper* typer = Typer()) typer->StartTyping();
  SetActive(Upper, true);
  SetActive(Bottom, true);
}

// Both bars go off before they come on, so each gets a fresh activation even if it was already
// showing.
void TutorialObjectiveScript::RestartBars() {
  SetActive(Upper, false);
  SetActive(Bottom, false);
  SetActive(Upper, true);
  SetActive(Bottom, true);
}

void TutorialObjectiveScript::SkipWork() {
  // The cast to int matters for an empty array: pages - 1 is then -1 and the test below fails,
  // where an unsigned size would wrap to a huge number. With 3 pages, i = 0 and 1 move on and i =
  // 2 ends the introduction.
  const int pages = static_cast<int>(Level1Objectives.size());
  const bool nameEntered = PlayerPrefs::GetInt(mission::kOncee, 0) == 1;
  if (i < pages - 1) {
    if (DummyNum != 0 || !nameEntered) {
      // The order counts: a coroutine still running would append to the cleared text, and
      // StartTyping appends to what is shown, so the old page has to go first. The index moves
      // before the restart because the typer reads it.
      if (TextTyper* typer = Typer()) typer->StopTyping();
      if (Text* text = TutorialText.get()) text->text = " ";
      ++i;
      if (TextTyper* typer = Typer()) typer->StartTyping();
      RestartBars();
    } else {
      // Level 0 once the name is known: the rest of the introduction goes.
      std::string name = PlayerPrefs::GetString(mission::kUserName);
      if (Text* plate = NamePlate.get()) plate->text = name;
      Log::Info("Name" + name);
      if (TextTyper* typer = Typer()) typer->StopTyping();
      SetActive(PenguinImage, false);
      SetActive(SkipButton, false);
      if (Text* plate = NamePlate.get()) plate->text = PlayerPrefs::GetString(mission::kUserName);
      CloseIntroduction();
    }
    return;
  }
  if (DummyNum == 0) {
    if (!nameEntered) {
      // Skip is hidden along with the picture, which leaves OK, through EnterNameOKFunction, to
      // finish the introduction.
      SetActive(PenguinImage, false);
      SetActive(InputObject, true);
      SetActive(SkipButton, false);
      PlayerPrefs::SetInt(mission::kOncee, 1);
      return;  // the name entry waits for OK
    }
    // A later run whose introduction is a single page: there is no name
    // entry to wait for, so the introduction ends here.
    PlayerPrefs::SetInt(mission::kOncee, 1);
    if (TextTyper* typer = Typer()) typer->StopTyping();
    SetActive(PenguinImage, false);
    SetActive(SkipButton, false);
    if (Text* plate = NamePlate.get()) plate->text = PlayerPrefs::GetString(mission::kUserName);
    CloseIntroduction();
    return;
  }
  Log::Info("Dummy Again");
  SetActive(PenguinImage, false);
  SetActive(SkipButton, false);
  // On levels other than 0 this acts as the plain ending: no name is stored, the saved one goes on
  // the plate.
  EnterNameOKFunction();
}

namespace {
// The name without the spaces around it: all spaces is no name at all.
std::string Trimmed(const std::string& s) {
  const size_t from = s.find_first_not_of(" \t");
  if (from == std::string::npos) return "";
  return s.substr(from, s.find_last_not_of(" \t") - from + 1);
}
}  // namespace

void TutorialObjectiveScript::EnterNameOKFunction() {
  if (DummyNum == 0)
    if (Text* typed = InputName.get()) {
      const std::string name = Trimmed(typed->text);
      // A blank plate follows the horse all game long: ask again instead.
      if (name.empty()) {
        if (Text* hint = NameHint.get()) hint->text = nameHintText;
        return;
      }
      PlayerPrefs::SetString(mission::kUserName, name);
    }
  if (Text* plate = NamePlate.get()) plate->text = PlayerPrefs::GetString(mission::kUserName);
  CloseIntroduction();
}

// Shared ending of the skip, single-page and OK paths; callers fill the name plate beforehand.
void TutorialObjectiveScript::CloseIntroduction() {
  SetActive(OkButton, false);
  if (GameObject* box = InputObject.get())
    if (auto* tween = box->GetComponent<UIPositionTween>()) tween->SetEnabled(true);
  SetActive(Upper, false);
  SetActive(Bottom, false);
  // The speed is reversed while the bars are inactive, so that the activation below starts with
  // the clips already set to run backwards.
  if (GameObject* bar = Upper.get())
    if (auto* anim = bar->GetComponent<Animation>()) anim->SetSpeed("Upper", -1);
  if (GameObject* bar = Bottom.get())
    if (auto* anim = bar->GetComponent<Animation>()) anim->SetSpeed("Bottom", -1);
  SetActive(Upper, true);
  SetActive(Bottom, true);
  OnButtons();
}

void TutorialObjectiveScript::OnButtons() {
  SetActive(WalkJoystick, true);
  SetActive(RunButton, true);
  SetActive(AttackButton, true);
  SetActive(TrackPad, true);
  SetActive(PauseButton, true);
}

HB_REGISTER(TutorialObjectiveScript) {
  using T = TutorialObjectiveScript;
  t.Field("Level1Objectives", &T::Level1Objectives)
      .Field("Level2Objectives", &T::Level2Objectives)
      .Field("Level3Objectives", &T::Level3Objectives)
      .Field("Level4Objectives", &T::Level4Objectives)
      .Field("Level5Objectives", &T::Level5Objectives)
      .Field("Level6Objectives", &T::Level6Objectives)
      .Field("Level7Objectives", &T::Level7Objectives)
      .Field("Level8Objectives", &T::Level8Objectives)
      .Field("Level9Objectives", &T::Level9Objectives)
      .Field("Level10Objectives", &T::Level10Objectives)
      .Field("Level11Objectives", &T::Level11Objectives)
      .Field("Level12Objectives", &T::Level12Objectives)
      .Field("TutorialText", &T::TutorialText)
      .Field("i", &T::i)
      .Field("NamePlate", &T::NamePlate)
      .Field("InputName", &T::InputName)
      .Field("InputObject", &T::InputObject)
      .Field("OkButton", &T::OkButton)
      .Field("SkipButton", &T::SkipButton)
      .Field("PenguinImage", &T::PenguinImage)
      .Field("Upper", &T::Upper)
      .Field("Bottom", &T::Bottom)
      .Field("AttackButton", &T::AttackButton)
      .Field("RunButton", &T::RunButton)
      .Field("WalkJoystick", &T::WalkJoystick)
      .Field("TrackPad", &T::TrackPad)
      .Field("PauseButton", &T::PauseButton)
      .Field("DummyNum", &T::DummyNum)
      .Field("NameHint", &T::NameHint)
      .Field("nameHintText", &T::nameHintText);
  t.Method("SkipWork", &T::SkipWork).Method("EnterNameOKFunction", &T::EnterNameOKFunction).Method("OnButtons", &T::OnButtons);
}

}  // namespace hb
