// The main menu panel: Play, help, the watch-video reward and the privacy page.
#pragma once

#include <string>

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
  std::string cashFormat = "{##}";  // how `cashText` writes the cash
  Ref<Button> watchVideo;
  float watchVideoReward = 100;
  // Optional: a notice that the reward arrived, hidden again after
  // `rewardNoticeSeconds`; its text takes `rewardNoticeFormat` with the bus
  // cash total.
  Ref<GameObject> rewardNotice;
  Ref<Text> rewardNoticeText;
  std::string rewardNoticeFormat = "{##}";
  float rewardNoticeSeconds = 2;

  void openVehicalSelection();
  void openTuttorialPanel();
  void closeTuttorialPanel();
  void wathcVideo();
  void OpenPrivacy();
  void HideRewardNotice();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
};

}  // namespace hb
