// The rule of a road with a traffic light: on a level whose detail turns the
// signals on, a player who steps onto the road while the light shows red is
// warned and sent back to the kerb; where traffic ends the level, the
// mission fails instead. Other levels leave the road free to cross.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Signal.h"

namespace hb {

class LevelManager;
class SignalController;

class TrafficCrossing : public Component {
  HB_COMPONENT(TrafficCrossing)
 public:
  Ref<SignalController> signal;
  Ref<LevelManager> levels;  // asked at start, in case the level woke first
  Ref<GameObject> warning;   // shown for `warningTime` seconds after a red crossing
  float warningTime = 2.5f;
  float kerbGap = 1.5f;      // how far from the road's edge the player is put back

  bool rulesOn = false;   // this level's signals count
  bool gameOver = false;  // crossing on red ends the mission
  int redCrossings = 0;

  bool RedLit() const;
  void HideWarning();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  ScopedConnection signalSub_;
  ScopedConnection gameOverSub_;
  bool failed_ = false;
};

}  // namespace hb
