// The main menu panel: Play, help, the watch-video reward and the privacy page.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class Text;
class Button;
class SharedContent;

class MainMenuController : public Component {
  HB_COMPONENT(MainMenuController)
 public:
  Ref<SharedContent> sharedContent;
  Ref<GameObject> tuttorialPanel;
  Ref<Text> cashText;
  Ref<Button> watchVideo;
  float watchVideoReward = 100;

  void openVehicalSelection();
  void openTuttorialPanel();
  void closeTuttorialPanel();
  void wathcVideo();
  void OpenPrivacy();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
};

}  // namespace hb
