/*
 * Shows one level's instruction by typing it out on a text element, then hands the controls back.
 * Awake puts the stored level's text on the element, and Start moves that text into message,
 * blanks the element and starts the typing coroutine. Start therefore relies on Awake having run
 * first. Cross later undoes the instruction view and is registered by name so that it can be bound
 * from a scene.
 */
#include "gameplay/GiveInstruction.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Coroutine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/kit/tween/UIAnimator.h"
#include "engine/ui/Text.h"
#include "gameplay/MissionSupport.h"
#include "gameplay/TypedText.h"

namespace hb {

using mission::SetActive;

void GiveInstruction::Awake() {
  if (!textComp) textComp = GetComponent<Text>();
  // A level beyond GuideInst is logged by LevelEntry, and the element keeps the text it already
  // had, which Start then types.
  const std::string* text = mission::LevelEntry(GuideInst, mission::StoredLevel(), "GiveInstruction", "GuideInst");
  if (text)
    if (Text* t = textComp.get()) t->text = *text;
}

void GiveInstruction::Start() {
  Text* t = textComp.get();
  // The text must be copied before the clear below, or there would be nothing left to type.
  // Without an element message becomes empty, replacing any value set on the field.
  message = t ? t->text : std::string();
  if (t) t->text.clear();
  AudioSource* sound = GetComponent<AudioSource>();
  StartCoroutine(TypeText(textComp, message, sound, Ref<Component>(uiAnimator.get())));
  if (sound) sound->SetEnabled(true);
}

void GiveInstruction::Cross() {
  SetActive(AttackButton, true);
  SetActive(RunButton, true);
  SetActive(MoveJoystick, true);
  SetActive(TrackPad, true);
  SetActive(PenguinImage, false);
  if (GameObject* map = MiniMap.get()) map->transform()->SetLocalScale({1.35f, 1.35f, 1.35f});
  SetActive(ObjImage, true);
  if (UIAnimator* a = uiAnimator.get()) a->SetEnabled(false);
}

HB_REGISTER(GiveInstruction) {
  using G = GiveInstruction;
  t.Field("uiAnimator", &G::uiAnimator)
      .Field("message", &G::message)
      .Field("textComp", &G::textComp)
      .Field("GuideInst", &G::GuideInst)
      .Field("PenguinImage", &G::PenguinImage)
      .Field("AttackButton", &G::AttackButton)
      .Field("RunButton", &G::RunButton)
      .Field("MoveJoystick", &G::MoveJoystick)
      .Field("TrackPad", &G::TrackPad)
      .Field("MiniMap", &G::MiniMap)
      .Field("ObjImage", &G::ObjImage);
  t.Method("Cross", &G::Cross);
}

}  // namespace hb
