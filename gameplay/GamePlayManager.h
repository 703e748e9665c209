// Runs one level of the gameplay scene: starts it (music, objective, time
// limit), counts the limit every physics step and turns the end of the level
// into the completion or failure sequence.
#pragma once

#include "engine/core/Reflection.h"
#include "gameplay/LevelThings.h"
#include "gameplay/UIManager.h"

namespace hb {

class GamePlayManager : public Component {
  HB_COMPONENT(GamePlayManager)
 public:
  static inline Ref<GamePlayManager> Instance;  // the first one registered

  Ref<UIManager> mUImanager;
  Ref<LevelThings> mLevelthings;
  Ref<GameObject> ParkingImage;  // carries a fillable image
  // Not designer inputs, but registered so checks can read them by name.
  float waitSec = 2;  // before a result panel shows
  float Timee = 0;    // remaining seconds of the limit

  void OnLevelComplete();
  void OnLevelFailed();
  // Stops only the time limit: the world keeps moving behind the pause panel.
  void OnGamePause();
  void OnGameResume();
  void ParkingImageFilling(float amount);
  void ParkingImageReset();

  float remainingTime() const { return Timee; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  const LevelThings::levels* Record() const;
  Task CompletionSequence(float wait, int reward);
  Task FailureSequence(float wait);
};

}  // namespace hb
