// The bus selection panel: page through the buses, buy one with the total
// cash record and choose it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "frontend/vehicalSelectionInfo.h"

namespace hb {

class SharedContent;

class VehicalSelectionController : public Component {
  HB_COMPONENT(VehicalSelectionController)
 public:
  Ref<SharedContent> sharedContent;
  std::vector<vehicalSelectionInfo> vehicals;
  Ref<GameObject> backBtn;
  Ref<GameObject> nextBtn;
  Ref<GameObject> buyBtn;  // the panel's own
  Ref<GameObject> unlockPanel;
  Ref<GameObject> watchVideoPanel;
  Ref<Text> unlockPCashText;
  Ref<Text> watchVideoCashText;
  // How the two panels write a price ("{##}" is the price).
  std::string unlockPriceFormat = "{##}  $";
  std::string watchVideoPriceFormat = "{##}";
  int vehicalIndex = 0;
  int selectedVehical = 0;
  Ref<GameObject> Busses;  // its children are the bus models, in the order of vehicals

  // A price in its shortest decimal form: 500, 12.5, 750.9.
  static std::string PriceText(float price);

  void nextBtnClick();
  void backBtnClick();
  void selectVehical();
  void selectThisBus(int cIndex);
  void buyBtnClick(int bIndex);
  void buyBtnClick();
  void buyYesClick();
  void closeUnlockPanel();
  void closeWatchVideoPanel();
  void wathcVideo();
  void openMainMenu();
  void openLevelSelection();
  void setSelectionBtns(bool isSelected);
  void checkAndEnableSelectionBtn();
  void setSelectedVehicalPlayerPrefs();
  void checkAndEnableBuyBtn();
  void purchaseVehical();

  void OnEnable() override;

 private:
  bool Has(int index) const { return index >= 0 && static_cast<size_t>(index) < vehicals.size(); }
  bool HasBus(int index, const char* what) const;
  bool Owned(int index) const;
  vehicalSelectionInfo& Bus(int index) { return vehicals[static_cast<size_t>(index)]; }
  void HideButtons(int index);
  void ShowButton(int index);
  void ShowModel(int index, bool on);
  void FillPrice(int index);
  // The purchase confirmation when the total cash covers `price`, else the
  // panel that says it does not.
  void OfferPurchase(float price);
  void ShowPricePanel(const Ref<GameObject>& panel, const Ref<Text>& label, const std::string& text,
                      const char* field);
};

}  // namespace hb
