#include "gameplay/TextTyper.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/kit/tween/UIAnimator.h"
#include "engine/ui/Text.h"
#include "gameplay/MissionSupport.h"
#include "gameplay/TutorialObjectiveScript.h"
#include "gameplay/TypedText.h"

namespace hb {

void TextTyper::Start() { SetUp(); }

void TextTyper::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  if (!textComp) textComp = GetComponent<Text>();
  DummyNum = mission::StoredLevel();
}

void TextTyper::StartTyping() {
  SetUp();
  StopTyping();  // a second start replaces the first instead of interleaving with it
  AudioSource* sound = GetComponent<AudioSource>();
  if (sound) sound->SetEnabled(true);
  // Levels without pages of their own type whatever `message` already holds.
  TutorialObjectiveScript* scr = Scr.get();
  if (scr && scr->Pages(DummyNum)) {
    const std::string* page = scr->Page(DummyNum, scr->i);
    if (!page) {
      // A page array shorter than the first level's: show the way on at once
      // rather than strand the player.
      if (sound) sound->SetEnabled(false);
      if (UIAnimator* next = nextBtn.get()) next->SetEnabled(true);
      return;
    }
    message = *page;
  }
  typing_ = StartCoroutine(TypeText(textComp, message, sound, Ref<Component>(nextBtn.get())));
}

void TextTyper::StopTyping() {
  if (typing_ != 0) StopCoroutine(typing_);
  typing_ = 0;
}

bool TextTyper::typing() const {
  return typing_ != 0 && gameObject()->world().scheduler().IsRunning(typing_);
}

HB_REGISTER(TextTyper) {
  t.Field("nextBtn", &TextTyper::nextBtn)
      .Field("message", &TextTyper::message)
      .Field("textComp", &TextTyper::textComp)
      .Field("Scr", &TextTyper::Scr)
      .Field("DummyNum", &TextTyper::DummyNum);
  t.Method("StartTyping", &TextTyper::StartTyping).Method("StopTyping", &TextTyper::StopTyping);
  // Reads its element and level before the introduction starts the first page.
  t.ExecutionOrder(-50);
}

}  // namespace hb
