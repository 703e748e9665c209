// The settings panel with the music and sound switches, and the exit
// confirmation.
#pragma once

#include <memory>

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

namespace hb {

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
