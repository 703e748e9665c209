// A radar-style minimap around the player. Every marker's icon sits on the
// map at the marker's ground-plane offset from the player, scaled so that
// the level's radar distance reaches the map's rim; icons further away stay
// on the rim. The radar distance of each level comes from `radarDistances`,
// indexed by the level stored under "Level_Num".
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class MinimapMarker;

class Minimap : public Component {
  HB_COMPONENT(Minimap)
 public:
  Ref<Transform> player;
  std::vector<float> radarDistances;  // world units, by level
  float defaultRadarDistance = 50;    // for levels the table does not reach
  float mapRadius = 100;              // canvas units from the map centre to its rim
  bool rotateWithPlayer = false;      // heading up instead of north up

  float radarDistance() const { return radar_; }
  int level() const { return level_; }
  // Where a world position shows on the map, relative to the map centre.
  Vector2 MapPosition(const Vector3& world) const;
  void Track(MinimapMarker* marker);
  size_t trackedCount() const { return markers_.size(); }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Collect(GameObject* go);

  std::vector<Ref<MinimapMarker>> markers_;
  float radar_ = 50;
  int level_ = 0;
};

}  // namespace hb
