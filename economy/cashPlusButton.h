// A cash display: the balance as a number followed by "$". Every display
// registers itself so that a change refreshes all of them at once, counting
// up to the new balance. Also carries the buttons that open the cash store
// overlay and watch a rewarded video for 100 cash.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class Text;

class cashPlusButton : public Component {
  HB_COMPONENT(cashPlusButton)
 public:
  static inline std::vector<Ref<cashPlusButton>> instances;

  bool dontAddInRefreshList = false;
  Ref<Text> cashText;            // may be unset on a button-only display
  std::string message_to_show;   // "" shows "100 cash!"
  Ref<GameObject> popup_confirmation;

  static void refreshSt(bool val);
  static void addInList(cashPlusButton* obj);
  void refreshCash(bool val);

  void zCashBundles();
  void zWatchVideo();
  void panelOff();
  // Scene entry point of refreshSt: refreshes every display.
  void refreshAll(bool val) { refreshSt(val); }

  void Awake() override;
  void OnApplicationQuit() override;

 private:
  Task CountUp(int start, int end);
  void Rewarded();
};

}  // namespace hb
