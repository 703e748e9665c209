// Shows the player's menu choices in the mission world: the bus chosen in
// the bus shop stands in the stable yard, and the season chosen on the track
// panel dresses the valley (snow and a pale sky in winter; the models
// under `snowy` that have a "winter" colouring wear it, so snow lies on the
// trees' crowns themselves).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class BusSelection;
class Camera;
class Terrain;

class MissionDressing : public Component {
  HB_COMPONENT(MissionDressing)
 public:
  Ref<BusSelection> busYard;            // its children: one model per bus
  std::vector<Ref<GameObject>> winter;  // shown in winter only
  std::vector<Ref<GameObject>> summer;  // shown in every other season
  std::vector<Ref<GameObject>> snowy;   // their models (and their children's) wear "winter" in winter
  Ref<Camera> sky;                      // the gameplay camera, whose background is the sky
  Ref<Terrain> ground;                  // the valley floor
  std::vector<Color> winterGround;      // per splat layer, its colour in winter (alpha 0: as in summer)
  Color winterSky{0.78f, 0.82f, 0.87f, 1};

  int season = 0;  // as read when the mission started
  int snowed = 0;  // models dressed for winter

  void Start() override;
};

}  // namespace hb
