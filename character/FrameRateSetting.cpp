#include "character/FrameRateSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/GTSoundManager.h"

namespace hb {

// A missing entry reads as 0, and a value other than 1 counts as off.
bool FrameRateSetting::IsOn() { return PlayerPrefs::GetInt(kKey, 0) == 1; }

void FrameRateSetting::Show() {
  bool on = IsOn();
  if (Image* img = indicator.get()) img->overrideSprite = on ? onSprite : offSprite;
  if (Text* t = stateText.get()) t->text = on ? "ON" : "OFF";
  if (GameObject* l = label.get()) l->SetActive(on);
}

void FrameRateSetting::Start() { Show(); }

void FrameRateSetting::Toggle() {
  // Stored before Show, which reads the choice back.
  PlayerPrefs::SetInt(kKey, IsOn() ? 0 : 1);
  GTSoundManager::PlayIfLive(GTSoundManager::SoundName::BTNClickSFX);
  Show();
}

HB_REGISTER(FrameRateSetting) {
  t.Field("indicator", &FrameRateSetting::indicator)
      .Field("onSprite", &FrameRateSetting::onSprite)
      .Field("offSprite", &FrameRateSetting::offSprite)
      .Field("stateText", &FrameRateSetting::stateText)
      .Field("label", &FrameRateSetting::label);
  t.Method("Toggle", &FrameRateSetting::Toggle);
}

}  // namespace hb
