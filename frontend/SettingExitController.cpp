#include "frontend/SettingExitController.h"

#include "engine/core/Application.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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

void ShowState(const Ref<Text>& label, const std::string& word) {
  if (Text* t = label.get()) t->text = word;
}

// An unset key reads as 0, and so does a text, which is also logged; in both cases the switch
// counts as on.
int MuteSwitch(const char* key) { return menu::ReadInt(key, 0, "SettingExitController"); }

}  // namespace

void SettingExitController::Start() {
  const bool music = MuteSwitch(Constants::kKEYISMUSICMUTE) == 0;
  const bool sound = MuteSwitch(Constants::kKEYISSOUNDMUTE) == 0;
  if (music) {
    ShowSwitch(musicImg, musicOn, "musicImg");
    GTSoundManager::PlayIfLive(GTSoundManager::SoundName::MMMUSIC);
  }
  if (sound) ShowSwitch(soundImg, soundOn, "soundImg");
  ShowState(musicState, music ? onText : offText);
  ShowState(soundState, sound ? onText : offText);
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
  if (MuteSwitch(Constants::kKEYISMUSICMUTE) != 0) {
    ShowSwitch(musicImg, musicOn, "musicImg");
    ShowState(musicState, onText);
    PlayerPrefs::SetInt(Constants::kKEYISMUSICMUTE, 0);
    GTSoundManager::PlayIfLive(GTSoundManager::SoundName::MMMUSIC);
  } else {
    ShowSwitch(musicImg, musicOff, "musicImg");
    ShowState(musicState, offText);
    PlayerPrefs::SetInt(Constants::kKEYISMUSICMUTE, 1);
    if (GTSoundManager* m = GTSoundManager::Live()) m->StopMusic();
  }
  menu::Click();
  Log::Info("MusicbtnClick");
}

void SettingExitController::soundBtnClick() {
  if (MuteSwitch(Constants::kKEYISSOUNDMUTE) != 0) {
    ShowSwitch(soundImg, soundOn, "soundImg");
    ShowState(soundState, onText);
    PlayerPrefs::SetInt(Constants::kKEYISSOUNDMUTE, 0);
  } else {
    ShowSwitch(soundImg, soundOff, "soundImg");
    ShowState(soundState, offText);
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
      .Field("soundOff", &SettingExitController::soundOff)
      .Field("musicState", &SettingExitController::musicState)
      .Field("soundState", &SettingExitController::soundState)
      .Field("onText", &SettingExitController::onText)
      .Field("offText", &SettingExitController::offText);
  t.Method("openSettings", &SettingExitController::openSettings)
      .Method("closeSettings", &SettingExitController::closeSettings)
      .Method("musicBtnClick", &SettingExitController::musicBtnClick)
      .Method("soundBtnClick", &SettingExitController::soundBtnClick)
      .Method("openExit", &SettingExitController::openExit)
      .Method("exitOk", &SettingExitController::exitOk)
      .Method("exitCancel", &SettingExitController::exitCancel);
}

}  // namespace hb
