#include "frontend/VehicalSelectionController.h"

#include <charconv>
#include <cmath>
#include <string>

#include "economy/CashText.h"
#include "engine/core/TypeBuilder.h"
#include "foundation/PlayerPrefz.h"
#include "foundation/Progress.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuController.h"
#include "frontend/MenuSupport.h"
#include "frontend/MenuPanels.h"
#include "services/OrtoAdsManager.h"

namespace hb {

namespace {

constexpr const char* kWho = "VehicalSelectionController";
constexpr const char* kPlaceholder = "{##}";

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text cannot loop forever.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

std::string VehicalSelectionController::PriceText(float price) {
  // Shortest digits, never an exponent: 100000 is "100000", not "1e+05".
  char buf[64];
  // 64 characters hold any float in fixed form, so the question mark is just a fallback; a price
  // that is not a number comes out as text such as nan.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, price, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// The reporting form of Has for click handlers: what names the method in the log, and the caller
// gives up on false.
bool VehicalSelectionController::HasBus(int index, const char* what) const {
  if (Has(index)) return true;
  Log::Error(std::string(kWho) + ": " + what + ": no bus " + std::to_string(index) + " (the panel has " +
             std::to_string(vehicals.size()) + ")");
  return false;
}

bool VehicalSelectionController::Owned(int index) const { return PlayerPrefz::GetUnlockedVehicle(index) == 1; }

void VehicalSelectionController::HideButtons(int index) {
  if (!Has(index)) return;
  vehicalSelectionInfo& v = Bus(index);
  menu::ShowIfSet(v.buyBtn, false);
  menu::ShowIfSet(v.selectBtn, false);
  menu::ShowIfSet(v.selectedBtn, false);
}

// Turns on one of the bus's three buttons and hides none, so HideButtons has to run first.
// Ownership is tested before the choice: a locked bus offers buy even if it is selectedVehical.
void VehicalSelectionController::ShowButton(int index) {
  if (!Has(index)) return;
  vehicalSelectionInfo& v = Bus(index);
  if (!Owned(index)) menu::ShowIfSet(v.buyBtn, true);
  else if (index == selectedVehical) menu::ShowIfSet(v.selectedBtn, true);
  else menu::ShowIfSet(v.selectBtn, true);
}

// Bounds come from the children of Busses, not from vehicals, so a list with more buses than
// models just shows no model for the extra ones.
void VehicalSelectionController::ShowModel(int index, bool on) {
  GameObject* parent = Busses.get();
  if (!parent || index < 0 || index >= parent->transform()->childCount()) return;
  parent->transform()->GetChild(index)->gameObject()->SetActive(on);
}

// Works once per label: with unlockCash 500, "{##} $" becomes "500 $", the placeholder is gone and
// later calls while paging change nothing.
void VehicalSelectionController::FillPrice(int index) {
  if (!Has(index)) return;
  vehicalSelectionInfo& v = Bus(index);
  if (Text* t = v.buyText.get()) ReplaceAll(t->text, kPlaceholder, PriceText(v.unlockCash));
}

void VehicalSelectionController::ShowPricePanel(const Ref<GameObject>& panel, const Ref<Text>& label,
                                                const std::string& text, const char* field) {
  if (Text* t = label.get()) t->text = text;
  menu::Show(panel, true, kWho, field);
}

void VehicalSelectionController::OnEnable() {
  int stored = PlayerPrefz::GetSelectedVehicle();
  if (!Has(stored)) {
    // The track panel may store an index this panel has no bus for.
    if (!vehicals.empty())
      Log::Error(std::string(kWho) + ": the chosen vehicle " + std::to_string(stored) +
                 " has no bus here; showing bus 0");
    stored = 0;
  }
  vehicalIndex = selectedVehical = stored;
  if (GameObject* parent = Busses.get())
    for (int k = 0; k < parent->transform()->childCount(); ++k) ShowModel(k, k == vehicalIndex);
  PlayerPrefz::SetUnlockedVehicles(0);
  for (int k = 0; k < static_cast<int>(vehicals.size()); ++k) {
    FillPrice(k);
    HideButtons(k);
    // The lock shows what the store says, not what the scene was saved with.
    menu::ShowIfSet(Bus(k).locked, !Owned(k));
  }
  if (Has(vehicalIndex)) menu::ShowIfSet(Bus(vehicalIndex).selectedBtn, true);
  checkAndEnableBuyBtn();
}

void VehicalSelectionController::checkAndEnableBuyBtn() {
  if (GameObject* b = buyBtn.get()) b->SetActive(!Owned(vehicalIndex));
}

// The old bus is hidden before the index moves and the new one shown after it, since the helpers
// work on the index passed in. With 3 buses, a click on bus 1 shows bus 2 and hides Next, because
// 2 is the last index.
void VehicalSelectionController::nextBtnClick() {
  menu::Click();
  menu::ShowIfSet(backBtn, true);
  if (vehicalIndex >= static_cast<int>(vehicals.size()) - 1) return;
  ShowModel(vehicalIndex, false);
  HideButtons(vehicalIndex);
  ++vehicalIndex;
  ShowModel(vehicalIndex, true);
  FillPrice(vehicalIndex);
  ShowButton(vehicalIndex);
  if (vehicalIndex >= static_cast<int>(vehicals.size()) - 1) menu::ShowIfSet(nextBtn, false);
  setSelectedVehicalPlayerPrefs();
}

void VehicalSelectionController::backBtnClick() {
  menu::Click();
  menu::ShowIfSet(nextBtn, true);
  if (vehicalIndex <= 0) return;
  ShowModel(vehicalIndex, false);
  HideButtons(vehicalIndex);
  --vehicalIndex;
  ShowModel(vehicalIndex, true);
  FillPrice(vehicalIndex);
  ShowButton(vehicalIndex);
  if (vehicalIndex <= 0) menu::ShowIfSet(backBtn, false);
  setSelectedVehicalPlayerPrefs();
}

// Saves the displayed bus as the choice if it is owned; for a locked one the earlier choice stays
// stored.
void VehicalSelectionController::setSelectedVehicalPlayerPrefs() {
  if (!Has(vehicalIndex)) return;
  if (Owned(vehicalIndex)) {
    selectedVehical = vehicalIndex;
    menu::ShowIfSet(Bus(vehicalIndex).selectedBtn, true);
    PlayerPrefz::SetSelectedVehicle(selectedVehical);
    Log::Info("Selected bus:" + std::to_string(selectedVehical));
  }
  // Clears the buttons of all buses, then shows the one that fits the current bus. selectedVehical
  // must be up to date by now, as ShowButton compares against it.
  for (int k = 0; k < static_cast<int>(vehicals.size()); ++k) HideButtons(k);
  ShowButton(vehicalIndex);
}

// purchaseVehical calls this right after unlocking, so the closing setSelectedVehicalPlayerPrefs
// finds the bus owned and saves it.
void VehicalSelectionController::selectThisBus(int cIndex) {
  if (!HasBus(cIndex, "selectThisBus")) return;
  for (int k = 0; k < static_cast<int>(vehicals.size()); ++k) {
    if (k == cIndex) continue;
    HideButtons(k);
    menu::ShowIfSet(Owned(k) ? Bus(k).selectBtn : Bus(k).buyBtn, true);
  }
  vehicalSelectionInfo& v = Bus(cIndex);
  menu::ShowIfSet(v.buyBtn, false);
  menu::ShowIfSet(v.selectBtn, false);
  menu::ShowIfSet(v.selectedBtn, true);
  vehicalIndex = selectedVehical = cIndex;
  setSelectedVehicalPlayerPrefs();
}

void VehicalSelectionController::selectVehical() {
  menu::Click();
  if (HasBus(vehicalIndex, "selectVehical")) {
    if (Owned(vehicalIndex)) {
      selectedVehical = vehicalIndex;
      PlayerPrefz::SetSelectedVehicle(vehicalIndex);
    } else {
      OfferPurchase(Bus(vehicalIndex).unlockCash);
    }
  }
  if (OrtoAdsManager::IsPresent()) OrtoAdsManager::Instance()->ShowInterstitial(PlaceholderName::ItemSelectNext);
}

void VehicalSelectionController::OfferPurchase(float price) {
  if (price > static_cast<float>(PlayerPrefz::GetTotalCash()))
    ShowPricePanel(watchVideoPanel, watchVideoCashText, FormatCash(watchVideoPriceFormat, PriceText(price)), "watchVideoPanel");
  else ShowPricePanel(unlockPanel, unlockPCashText, FormatCash(unlockPriceFormat, PriceText(price)), "unlockPanel");
}

void VehicalSelectionController::buyBtnClick(int bIndex) {
  if (!HasBus(bIndex, "buyBtnClick")) return;
  vehicalIndex = bIndex;
  menu::Click();
  ShowPricePanel(unlockPanel, unlockPCashText, FormatCash(unlockPriceFormat, PriceText(Bus(bIndex).unlockCash)),
                 "unlockPanel");
}

void VehicalSelectionController::buyBtnClick() { buyBtnClick(vehicalIndex); }

void VehicalSelectionController::buyYesClick() {
  menu::Click();
  if (!HasBus(vehicalIndex, "buyYesClick")) return;
  float price = Bus(vehicalIndex).unlockCash;
  if (price > static_cast<float>(PlayerPrefz::GetTotalCash())) {
    ShowPricePanel(watchVideoPanel, watchVideoCashText, FormatCash(watchVideoPriceFormat, PriceText(price)), "watchVideoPanel");
    Log::Info("Not enough money");
    return;
  }
  purchaseVehical();
}

void VehicalSelectionController::purchaseVehical() {
  if (!HasBus(vehicalIndex, "purchaseVehical")) return;
  vehicalSelectionInfo& v = Bus(vehicalIndex);
  // A price below zero (or not a number) would pay the player for a bus.
  if (!(v.unlockCash >= 0)) {
    Log::Error(std::string(kWho) + ": bus " + std::to_string(vehicalIndex) + " has no valid price (" +
               PriceText(v.unlockCash) + ")");
    return;
  }
  // Ownership and price together, and never twice for one bus.
  if (!Progress::BuyBus(vehicalIndex, menu::WholeAmount(v.unlockCash))) {
    menu::ShowIfSet(unlockPanel, false);
    return;
  }
  GTSoundManager::PlayIfLive(GTSoundManager::SoundName::PurchaseSFX);
  Log::Info(std::to_string(vehicalIndex));
  menu::ShowIfSet(v.locked, false);
  menu::ShowIfSet(unlockPanel, false);
  selectThisBus(vehicalIndex);
  checkAndEnableBuyBtn();
}

void VehicalSelectionController::closeUnlockPanel() {
  menu::Click();
  menu::ShowIfSet(unlockPanel, false);
}

void VehicalSelectionController::closeWatchVideoPanel() {
  menu::Click();
  menu::ShowIfSet(watchVideoPanel, false);
}

void VehicalSelectionController::wathcVideo() { closeWatchVideoPanel(); }

void VehicalSelectionController::openMainMenu() {
  menu::Click();
  SharedContent* shared = sharedContent.get();
  if (!shared) return menu::ReportMissing(kWho, "sharedContent");
  if (!menu::Show(shared->mainMenu, true, "SharedContent", "mainMenu")) return;
  gameObject()->SetActive(false);
}

void VehicalSelectionController::openLevelSelection() {
  if (OrtoAdsManager::IsPresent()) OrtoAdsManager::Instance()->ShowInterstitial(PlaceholderName::MainMenuPlay);
  if (!Owned(vehicalIndex)) {
    // Say why the road stops here: the bus is for sale, at this price.
    Log::Info("Bus " + std::to_string(vehicalIndex) + " is not yours yet: buy it to play");
    if (Has(vehicalIndex)) OfferPurchase(Bus(vehicalIndex).unlockCash);
    return;
  }
  menu::Click();
  SharedContent* shared = sharedContent.get();
  if (!shared) return menu::ReportMissing(kWho, "sharedContent");
  if (!menu::Show(shared->levelselection, true, "SharedContent", "levelselection")) return;
  gameObject()->SetActive(false);
}

void VehicalSelectionController::setSelectionBtns(bool) {}
void VehicalSelectionController::checkAndEnableSelectionBtn() {}

HB_REGISTER(VehicalSelectionController) {
  t.Field("sharedContent", &VehicalSelectionController::sharedContent)
      .Field("vehicals", &VehicalSelectionController::vehicals)
      .Field("backBtn", &VehicalSelectionController::backBtn)
      .Field("nextBtn", &VehicalSelectionController::nextBtn)
      .Field("buyBtn", &VehicalSelectionController::buyBtn)
      .Field("unlockPanel", &VehicalSelectionController::unlockPanel)
      .Field("watchVideoPanel", &VehicalSelectionController::watchVideoPanel)
      .Field("unlockPCashText", &VehicalSelectionController::unlockPCashText)
      .Field("watchVideoCashText", &VehicalSelectionController::watchVideoCashText)
      .Field("unlockPriceFormat", &VehicalSelectionController::unlockPriceFormat)
      .Field("watchVideoPriceFormat", &VehicalSelectionController::watchVideoPriceFormat)
      .Field("vehicalIndex", &VehicalSelectionController::vehicalIndex)
      .Field("selectedVehical", &VehicalSelectionController::selectedVehical)
      .Field("Busses", &VehicalSelectionController::Busses);
  t.Method("nextBtnClick", &VehicalSelectionController::nextBtnClick)
      .Method("backBtnClick", &VehicalSelectionController::backBtnClick)
      .Method("selectVehical", &VehicalSelectionController::selectVehical)
      .Method("selectThisBus", &VehicalSelectionController::selectThisBus)
      .Method("buyBtnClick", static_cast<void (VehicalSelectionController::*)()>(&VehicalSelectionController::buyBtnClick),
              static_cast<void (VehicalSelectionController::*)(int)>(&VehicalSelectionController::buyBtnClick))
      .Method("buyYesClick", &VehicalSelectionController::buyYesClick)
      .Method("closeUnlockPanel", &VehicalSelectionController::closeUnlockPanel)
      .Method("closeWatchVideoPanel", &VehicalSelectionController::closeWatchVideoPanel)
      .Method("wathcVideo", &VehicalSelectionController::wathcVideo)
      .Method("openMainMenu", &VehicalSelectionController::openMainMenu)
      .Method("openLevelSelection", &VehicalSelectionController::openLevelSelection)
      .Method("setSelectionBtns", &VehicalSelectionController::setSelectionBtns)
      .Method("checkAndEnableSelectionBtn", &VehicalSelectionController::checkAndEnableSelectionBtn)
      .Method("setSelectedVehicalPlayerPrefs", &VehicalSelectionController::setSelectedVehicalPlayerPrefs)
      .Method("checkAndEnableBuyBtn", &VehicalSelectionController::checkAndEnableBuyBtn)
      .Method("purchaseVehical", &VehicalSelectionController::purchaseVehical);
}

}  // namespace hb
