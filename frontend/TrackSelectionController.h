// The track panel: page through the tracks, choose one, and show the
// loading screen for a season.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class Image;
class SharedContent;

class TrackSelectionController : public Component {
  HB_COMPONENT(TrackSelectionController)
 public:
  Ref<SharedContent> sharedContent;
  std::vector<Ref<GameObject>> vehicals;  // the items, index 0 first
  Ref<GameObject> backBtn;
  Ref<GameObject> nextBtn;
  Ref<GameObject> SelectBtn;
  Ref<GameObject> SelectedBtn;
  // Where the items before, at and after the chosen one are placed.
  Ref<Transform> rightPos;
  Ref<Transform> centerPos;
  Ref<Transform> leftPos;
  float vehicalMovingSpeed = 0.5f;  // paging places the items at once; not used
  float loadingScreenWait = 2;      // seconds, scaled time
  // Optional: a bar on the loading screen that fills while a season loads,
  // so the wait reads as work going on rather than a stuck screen.
  Ref<Image> loadingBar;
  int vehicalIndex = 0;
  int selectedVehical = 0;

  void nextBtnClick();
  void backBtnClick();
  void selectVehical();
  void selectSeason(int seasonIndex);
  void openVehicalSelection();
  void setSelectionBtns(bool isSelected);
  void checkAndEnableSelectionBtn();

  void OnEnable() override;

 private:
  int Count() const { return static_cast<int>(vehicals.size()); }
  void PlaceAround(int index);
  Task LoadingScreen();
  Task WhileLoading(Ref<GameObject> screen);
  void ReplayHeldTap();

  // A tap made while the loading screen hides the panel: given to the panel
  // once the screen lifts, so the player's tap is not lost.
  bool tapHeld_ = false;
  Vector2 tapAt_{0, 0};
};

}  // namespace hb
