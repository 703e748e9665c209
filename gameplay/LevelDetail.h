// The data of one driving level. Each time it is enabled it announces, to
// whoever listens, whether the level has working traffic signals and whether
// a collision with traffic ends it.
#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Signal.h"

namespace hb {

class LevelDetail : public Component {
  HB_COMPONENT(LevelDetail)
 public:
  using TrafficSignalEve = Signal<>;
  using TrafficGameover = Signal<>;

  // Shared by every level of every scene: a listener removes itself when it goes.
  static inline TrafficSignalEve onTrafficSignalEve;
  static inline TrafficGameover onTrafficGameover;

  std::string description;
  float time = 0;  // seconds
  int locationGMIndex = -1;  // -1: no location
  bool trafficSignals = true;
  bool gameoverWithTraffic = false;
  Ref<Transform> busStartPos;
  Ref<Transform> destination;
  float maxSpeed = 50;
  float happySpeedLimit = 45;
  bool haveLvlStartCutScene = false;
  float lvlStartCutSceneTime = 0;
  Ref<GameObject> lvlStartCutScene;
  bool haveLvlEndCutScene = false;
  float lvlEndCutSceneTime = 0;
  Ref<GameObject> lvlEndCutScene;

  void OnEnable() override;
};

}  // namespace hb
