// The settings panel with the music and sound switches, and the exit
// confirmation.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

namespace hb {

class Text;

class SettingExitController : public Component {
  HB_COMPONENT(SettingExitController)
 public:
  Ref<GameObject> settingPanel;
  Ref<GameObject> exitPanel;
  Ref<GameObject> musicImg;  // carry an Image
  Ref<GameObject> soundImg;
  std::shared_ptr<Sprite> musicOn;
  std::shared_ptr<Sprite> musicOff;
  std::shared_ptr<Sprite> soundOn;
  std::shared_ptr<Sprite> soundOff;
  // Optional words beside the switches ("ON" / "OFF"), kept with the pictures.
  Ref<Text> musicState;
  Ref<Text> soundState;
  std::string onText = "ON";
  std::string offText = "OFF";

  void openSettings();
  void closeSettings();
  void musicBtnClick();
  void soundBtnClick();
  void openExit();
  void exitOk();
  void exitCancel();

  void Start() override;
};

}  // namespace hb
