// The level selection: three pages of level buttons, locks from the
// unlocked-levels count, the rewarded unlock, and the choice of a level,
// which is stored and leads to the character shop.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class Text;
class Button;
class SharedContent;

class LevelSelection : public Component {
  HB_COMPONENT(LevelSelection)
 public:
  static inline Ref<LevelSelection> instance;

  Ref<GameObject> VehicleSelectionGO;  // carries the bus panel's controller; used by Back
  Ref<SharedContent> sharedcontent;
  std::vector<Ref<GameObject>> Levels;  // button k = level k; its second child is the lock
  int i = 0;                            // page on display, 0 to 2
  Ref<GameObject> LeftBut;
  Ref<GameObject> RightBut;
  Ref<GameObject> LV1_4;
  Ref<GameObject> LV5_8;
  Ref<GameObject> LV9_12;
  Ref<Text> cashText;
  std::string cashFormat = "{##}";  // how `cashText` writes the cash
  Ref<GameObject> RewardPanel;
  Ref<Button> watchVideo;

  void LevelClicked(int LevelNo);
  void RightButton();
  void LeftButton();
  void UnlockLevel();
  void AwardFalse();
  void BtnBack();
  void OnGame();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void OpenButton(int k);
  Task LeaveForShop();
};

}  // namespace hb
