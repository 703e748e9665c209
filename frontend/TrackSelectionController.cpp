#include "frontend/TrackSelectionController.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/InputService.h"
#include "engine/input/Touch.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "foundation/PlayerPrefz.h"
#include "frontend/MenuSupport.h"
#include "frontend/MenuPanels.h"
#include "frontend/VehicalSelectionController.h"

namespace hb {

namespace {

constexpr const char* kWho = "TrackSelectionController";

// UI items take the place's anchored position too, so they move on screen.
void PlaceAt(GameObject* item, const Ref<Transform>& place, const char* field) {
  Transform* p = place.get();
  // An unset place is reported under its field name, and the item keeps its old position.
  if (!p) return menu::ReportMissing(kWho, field);
  item->transform()->SetLocalPosition(p->localPosition());
  if (RectTransform* to = item->rect())
    if (const RectTransform* from = p->gameObject()->rect()) to->anchoredPosition = from->anchoredPosition;
}

}  // namespace

void TrackSelectionController::OnEnable() {
  vehicalIndex = selectedVehical = PlayerPrefz::GetSelectedVehicle();
  // With 3 items, a stored 0 leaves only Next showing, 1 shows both and 2 leaves only Back.
  menu::ShowIfSet(backBtn, false);
  menu::ShowIfSet(nextBtn, true);
  if (selectedVehical > 0) menu::ShowIfSet(backBtn, true);
  if (selectedVehical >= Count() - 1) menu::ShowIfSet(nextBtn, false);
  PlaceAround(selectedVehical);
  setSelectionBtns(true);
}

// Lays out the whole row from scratch, so it does not matter where the items stood before: index 1
// of 4 puts item 0 on the left, item 1 in the centre, and items 2 and 3 both on the right. Unset
// items are skipped.
void TrackSelectionController::PlaceAround(int index) {
  for (int k = 0; k < Count(); ++k) {
    GameObject* item = vehicals[static_cast<size_t>(k)].get();
    if (!item) continue;
    if (k < index) PlaceAt(item, leftPos, "leftPos");
    else if (k == index) PlaceAt(item, centerPos, "centerPos");
    else PlaceAt(item, rightPos, "rightPos");
  }
}

void TrackSelectionController::setSelectionBtns(bool isSelected) {
  menu::ShowIfSet(SelectBtn, !isSelected);
  menu::ShowIfSet(SelectedBtn, isSelected);
}

void TrackSelectionController::checkAndEnableSelectionBtn() { setSelectionBtns(vehicalIndex == selectedVehical); }

void TrackSelectionController::nextBtnClick() {
  menu::ShowIfSet(backBtn, true);
  // On the last item the click changes nothing but the Back button.
  if (vehicalIndex >= Count() - 1) return;
  ++vehicalIndex;
  // The item on display comes to the centre, so paging shows the next track.
  PlaceAround(vehicalIndex);
  checkAndEnableSelectionBtn();
  if (vehicalIndex >= Count() - 1) menu::ShowIfSet(nextBtn, false);
}

void TrackSelectionController::backBtnClick() {
  menu::ShowIfSet(nextBtn, true);
  if (vehicalIndex <= 0) return;
  --vehicalIndex;
  PlaceAround(vehicalIndex);
  checkAndEnableSelectionBtn();
  if (vehicalIndex <= 0) menu::ShowIfSet(backBtn, false);
}

void TrackSelectionController::selectVehical() {
  selectedVehical = vehicalIndex;
  // Saved at once, so the next OnEnable opens on this item.
  PlayerPrefz::SetSelectedVehicle(vehicalIndex);
  setSelectionBtns(true);
}

void TrackSelectionController::selectSeason(int) { StartCoroutine(LoadingScreen()); }

Task TrackSelectionController::LoadingScreen() {
  SharedContent* shared = sharedContent.get();
  if (!shared) {
    menu::ReportMissing(kWho, "sharedContent");
    co_return;
  }
  Ref<GameObject> screen = shared->loadingScreen;
  if (!menu::Show(screen, true, "SharedContent", "loadingScreen")) co_return;
  tapHeld_ = false;
  StartCoroutine(WhileLoading(screen));
  co_await Seconds{loadingScreenWait};
  menu::ShowIfSet(screen, false);
  if (Image* bar = loadingBar.get()) bar->gameObject()->SetActive(false);
  ReplayHeldTap();
}

Task TrackSelectionController::WhileLoading(Ref<GameObject> screen) {
  if (Image* bar = loadingBar.get()) {
    bar->SetFillAmount(0);
    bar->gameObject()->SetActive(true);
  }
  for (float t = 0;;) {
    co_await NextFrame{};
    if (!screen || !screen->activeInHierarchy()) co_return;
    // The screen takes every press; the last one waits for it to lift.
    if (const InputService* in = engine().Get<InputService>()) {
      for (int k = 0; k < in->clickEdgeCount(); ++k)
        if (InputService::ClickEdge e = in->clickEdge(k); e.down) tapHeld_ = true, tapAt_ = e.position;
      for (int k = 0; k < in->touchCount(); ++k)
        if (Touch touch = in->GetTouch(k); touch.phase == TouchPhase::Began) tapHeld_ = true, tapAt_ = touch.position;
    }
    t += Time::deltaTime();
    if (Image* bar = loadingBar.get(); bar && loadingScreenWait > 0) bar->SetFillAmount(t / loadingScreenWait);
  }
}

void TrackSelectionController::ReplayHeldTap() {
  if (!tapHeld_) return;
  tapHeld_ = false;
  if (auto* events = engine().Get<EventSystem>()) {
    events->PointerDown(EventSystem::kMousePointer, tapAt_);
    events->PointerUp(EventSystem::kMousePointer, tapAt_);
  }
}

void TrackSelectionController::openVehicalSelection() {
  SharedContent* shared = sharedContent.get();
  if (!shared) return menu::ReportMissing(kWho, "sharedContent");
  // This panel turns itself off only after the other one was shown, so a missing target does not
  // leave the menu blank.
  if (!menu::Show(shared->vehicalSelection, true, "SharedContent", "vehicalSelection")) return;
  gameObject()->SetActive(false);
}

HB_REGISTER(TrackSelectionController) {
  t.Field("sharedContent", &TrackSelectionController::sharedContent)
      .Field("vehicals", &TrackSelectionController::vehicals)
      .Field("backBtn", &TrackSelectionController::backBtn)
      .Field("nextBtn", &TrackSelectionController::nextBtn)
      .Field("SelectBtn", &TrackSelectionController::SelectBtn)
      .Field("SelectedBtn", &TrackSelectionController::SelectedBtn)
      .Field("rightPos", &TrackSelectionController::rightPos)
      .Field("centerPos", &TrackSelectionController::centerPos)
      .Field("leftPos", &TrackSelectionController::leftPos)
      .Field("vehicalMovingSpeed", &TrackSelectionController::vehicalMovingSpeed)
      .Field("loadingScreenWait", &TrackSelectionController::loadingScreenWait)
      .Field("loadingBar", &TrackSelectionController::loadingBar)
      .Field("vehicalIndex", &TrackSelectionController::vehicalIndex)
      .Field("selectedVehical", &TrackSelectionController::selectedVehical);
  t.Method("nextBtnClick", &TrackSelectionController::nextBtnClick)
      .Method("backBtnClick", &TrackSelectionController::backBtnClick)
      .Method("selectVehical", &TrackSelectionController::selectVehical)
      .Method("selectSeason", &TrackSelectionController::selectSeason)
      .Method("openVehicalSelection", &TrackSelectionController::openVehicalSelection)
      .Method("setSelectionBtns", &TrackSelectionController::setSelectionBtns)
      .Method("checkAndEnableSelectionBtn", &TrackSelectionController::checkAndEnableSelectionBtn);
}

}  // namespace hb
