// The cash store overlay's content: its confirmation panel (a message such
// as "100 CASH !" over the store) and one more rewarded video worth 100.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class Text;

class IN_APP_GameCont : public Component {
  HB_COMPONENT(IN_APP_GameCont)
 public:
  Ref<GameObject> panelConfirmation;
  Ref<GameObject> blackOut;  // hidden while the confirmation shows
  Ref<Text> confirmCash;

  void watchVideo();
  void giveReward_ofVideo();
  void giveReward_VIDEOS(int v);
  void popup_dg(std::string msg);
  // The confirmation's OK: back to the store.
  void closeConfirmation();

 private:
  void ShowConfirmation();
};

}  // namespace hb
