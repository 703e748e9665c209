/*
 * Plays music on one audio source and button sounds on two others, according to the stored mute
 * switches. Each play method asks MusicOn or SoundsOn and then hands its channel and clip to
 * PlayOn, which does the actual start. Update covers the remaining case, music that is already
 * playing when the switch is turned off. Start has to run before normalBtnSound, because it
 * fetches that method's channel.
 */
#include "frontend/SoundController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "foundation/Constants.h"
#include "frontend/MenuSupport.h"

namespace hb {

namespace {
constexpr const char* kWho = "SoundController";
constexpr const char* kSoundKey = "Sound";  // this player's own key, apart from the switch `sound`
}  // namespace

bool SoundController::MusicOn() { return menu::ReadInt(Constants::kKEYISMUSICMUTE, 0, kWho) == 0; }

bool SoundController::SoundsOn() {
  // The defaults differ because the keys count in opposite ways: the first must be 1 and the
  // second 0. With neither key stored, sounds are on.
  return menu::ReadInt(kSoundKey, 1, kWho) == 1 && menu::ReadInt(Constants::kKEYISSOUNDMUTE, 0, kWho) == 0;
}

void SoundController::Start() {
  // Keeps this object alive when another scene is loaded.
  engine().world().DontDestroyOnLoad(gameObject());
  audioSource = GetComponent<AudioSource>();
}

void SoundController::Update() {
  // Muting in the settings panel silences this player's music too.
  AudioSource* bg = audioSourceBG.get();
  // Once paused, isPlaying ends the test early, so the preference is read only while music plays.
  // It is read directly because ReadInt would log a text value on every frame. Unmuting does not
  // restart the music here; that takes resumeBGSound or one of the play methods.
  if (bg && bg->isPlaying() && PlayerPrefs::GetInt(Constants::kKEYISMUSICMUTE, 0) != 0) bg->Pause();
}

void SoundController::PlayOn(const Ref<AudioSource>& channel, const std::shared_ptr<AudioClip>& clip,
                             const char* field) {
  AudioSource* s = channel.get();
  if (!s) return menu::ReportMissing(kWho, field);
  // The channel holds one clip at a time, so a new sound takes the place of the last one on it.
  // playBtnSound and successSound share a channel and replace each other.
  s->clip = clip;
  s->Play();
}

void SoundController::pauseBGSound() {
  if (AudioSource* bg = audioSourceBG.get()) bg->Pause();
  else menu::ReportMissing(kWho, "audioSourceBG");
}

void SoundController::resumeBGSound() {
  // While muted, this returns before looking at the source, so a missing one is not reported.
  if (!MusicOn()) return;
  if (AudioSource* bg = audioSourceBG.get()) bg->Play();
  else menu::ReportMissing(kWho, "audioSourceBG");
}

void SoundController::setBGSound(float volume) {
  AudioSource* bg = audioSourceBG.get();
  if (!bg) return menu::ReportMissing(kWho, "audioSourceBG");
  // Limits the volume to 0 to 1: 1.5 becomes 1 and -0.2 becomes 0. NaN is the one value that
  // differs from itself; clamp would let it through, so it is turned into 0.
  bg->volume = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

void SoundController::playBGMainMenu() {
  if (MusicOn()) PlayOn(audioSourceBG, bgMainMenu, "audioSourceBG");
}

void SoundController::playBGGamePlay() {
  if (MusicOn()) PlayOn(audioSourceBG, bgGameplay, "audioSourceBG");
}

void SoundController::normalBtnSound() {
  if (SoundsOn()) PlayOn(audioSource, normalBtn, "audioSource");
}

void SoundController::playBtnSound() {
  if (SoundsOn()) PlayOn(audioSourceSuccess, playBtn, "audioSourceSuccess");
}

void SoundController::successSound() {
  if (SoundsOn()) PlayOn(audioSourceSuccess, success, "audioSourceSuccess");
}

HB_REGISTER(SoundController) {
  t.Field("bgMainMenu", &SoundController::bgMainMenu)
      .Field("bgGameplay", &SoundController::bgGameplay)
      .Field("normalBtn", &SoundController::normalBtn)
      .Field("playBtn", &SoundController::playBtn)
      .Field("success", &SoundController::success)
      .Field("audioSourceBG", &SoundController::audioSourceBG)
      .Field("audioSourceSuccess", &SoundController::audioSourceSuccess)
      .Field("audioSource", &SoundController::audioSource);
  t.Method("pauseBGSound", &SoundController::pauseBGSound)
      .Method("resumeBGSound", &SoundController::resumeBGSound)
      .Method("setBGSound", &SoundController::setBGSound)
      .Method("playBGMainMenu", &SoundController::playBGMainMenu)
      .Method("playBGGamePlay", &SoundController::playBGGamePlay)
      .Method("normalBtnSound", &SoundController::normalBtnSound)
      .Method("playBtnSound", &SoundController::playBtnSound)
      .Method("successSound", &SoundController::successSound);
}

}  // namespace hb
