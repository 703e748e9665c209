/*
 * Opens and closes the settings and exit panels and flips the music and sound switches. Each
 * switch lives in a preference where 0 means on; Start applies the stored state, and a button
 * press changes the picture, the preference and the sound manager together. SoundController reads
 * the same two keys, so their meaning must stay the same in both places. The cross-promotion icons
 * are hidden while a panel is open and return when it is closed or cancelled.
 */
#include "frontend/SettingExitController.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "foundation/Constants.h"
#include "frontend/MenuSupport.h"
#include "services/OrtoAdsManager.h"
#include "services/OrtoAnalyticsManager.h"

namespace hb {

namespace {

// The switch pictures go through the override, so the scene's sprite stays.
void ShowSwitch(const Ref<GameObject>& holder, const std::shared_ptr<Sprite>& sprite, const char* field) {
  // An empty holder and a holder without an Image are reported alike, under the name of the field.
  GameObject* go = holder.get();
  Image* img = go ? go->GetComponent<Image>() : nullptr;
  if (!img) return menu::ReportMissing("SettingExitController", field);
  img->overrideSprite = sprite;
}

// An unset key reads as 0, and so does a text, which is also logged; in both cases the switch
// counts as on.
int MuteSwitch(const char* key) { return menu::ReadInt(key, 0, "SettingExitController"); }

}  // namespace

void SettingExitController::Start() {
  // Only the on state is drawn here. A muted switch keeps the sprite set in the scene, so that
  // sprite has to be the off picture.
  if (MuteSwitch(Constants::kKEYISMUSICMUTE) == 0) {
    ShowSwitch(musicImg, musicOn, "musicImg");
    GTSoundManager::PlayIfLive(GTSoundManager::SoundName::MMMUSIC);
  }
  if (MuteSwitch(Constants::kKEYISSOUNDMUTE) == 0) ShowSwitch(soundImg, soundOn, "soundImg");
}

void SettingExitController::openSettings() {
  menu::Click();
  menu::Show(settingPanel, true, "SettingExitController", "settingPanel");
  menu::IconsOff();
  if (OrtoAdsManager::IsPresent()) OrtoAdsManager::Instance()->ShowInterstitial(PlaceholderName::SettingsBtn);
  OrtoAnalyticsManager::Instance()->LogEvent(OrtoAnalyticsEvent::SettingsBtn);
}

void SettingExitController::closeSettings() {
  menu::Click();
  menu::Show(settingPanel, false, "SettingExitController", "settingPanel");
  menu::IconsOn();
}

void SettingExitController::musicBtnClick() {
  // Any value other than 0 counts as muted, so a stored 1 or 5 both go back to 0 on this press.
  if (MuteSwitch(Constants::kKEYISMUSICMUTE) != 0) {
    ShowSwitch(musicImg, musicOn, "musicImg");
    // Written before the music starts, so code that reads the switch during that call finds the
    // new state.
    PlayerPrefs::SetInt(Constants::kKEYISMUSICMUTE, 0);
    GTSoundManager::PlayIfLive(GTSoundManager::SoundName::MMMUSIC);
  } else {
    ShowSwitch(musicImg, musicOff, "musicImg");
    PlayerPrefs::SetInt(Constants::kKEYISMUSICMUTE, 1);
    // Without a live sound manager there is nothing to stop, but the stored 1 still holds for the
    // next start.
    if (GTSoundManager* m = GTSoundManager::Live()) m->StopMusic();
  }
  menu::Click();
  Log::Info("MusicbtnClick");
}

void SettingExitController::soundBtnClick() {
  // The same toggle as for the music, except that switching on starts nothing: the next effect is
  // simply heard again.
  if (MuteSwitch(Constants::kKEYISSOUNDMUTE) != 0) {
    ShowSwitch(soundImg, soundOn, "soundImg");
    PlayerPrefs::SetInt(Constants::kKEYISSOUNDMUTE, 0);
  } else {
    ShowSwitch(soundImg, soundOff, "soundImg");
    PlayerPrefs::SetInt(Constants::kKEYISSOUNDMUTE, 1);
    if (GTSoundManager* m = GTSoundManager::Live()) m->StopSound();
  }
  menu::Click();  // heard only when sound is now on
  Log::Info("SoundbtnClick");
}

void SettingExitController::openExit() {
  menu::Show(exitPanel, true, "SettingExitController", "exitPanel");
  // Paired with the IconsOn in exitCancel; without that call the icons would stay hidden after the
  // player decides to remain.
  menu::IconsOff();
}

void SettingExitController::exitOk() {
  // Closed before quitting, so the question is not left on screen should the application keep
  // running after the call.
  menu::Show(exitPanel, false, "SettingExitController", "exitPanel");
  Application::Quit();
}

void SettingExitController::exitCancel() {
  menu::Show(exitPanel, false, "SettingExitController", "exitPanel");
  menu::IconsOn();
}

HB_REGISTER(SettingExitController) {
  t.Field("settingPanel", &SettingExitController::settingPanel)
      .Field("exitPanel", &SettingExitController::exitPanel)
      .Field("musicImg", &SettingExitController::musicImg)
      .Field("soundImg", &SettingExitController::soundImg)
      .Field("musicOn", &SettingExitController::musicOn)
      .Field("musicOff", &SettingExitController::musicOff)
      .Field("soundOn", &SettingExitController::soundOn)
      .Field("soundOff", &SettingExitController::soundOff);
  t.Method("openSettings", &SettingExitController::openSettings)
      .Method("closeSettings", &SettingExitController::closeSettings)
      .Method("musicBtnClick", &SettingExitController::musicBtnClick)
      .Method("soundBtnClick", &SettingExitController::soundBtnClick)
      .Method("openExit", &SettingExitController::openExit)
      .Method("exitOk", &SettingExitController::exitOk)
      .Method("exitCancel", &SettingExitController::exitCancel);
}

}  // namespace hb
