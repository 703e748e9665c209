// A radar-style minimap around the player. Every marker's icon sits on the
// map at the marker's ground-plane offset from the player, scaled so that
// the level's radar distance reaches the map's rim; icons further away stay
// on the rim (or hide, for markers that show only within range). The radar
// distance of each level comes from `radarDistances`, indexed by the level
// stored under "Level_Num".
//
// With `rotateWithPlayer` the map turns so that the player's heading points
// up, and `north` (a UI object under the map) rides the rim toward world
// north (+z) so the turning map still tells the way. With a `view` as well
// (the camera) the map turns with the view instead, so up on the map is
// ahead on screen while the camera swings or is turned to look around, and
// `playerArrow` (a UI object under the map) turns to the player's heading.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

class MinimapMarker;
class World;

class Minimap : public Component {
  HB_COMPONENT(Minimap)
 public:
  Ref<Transform> player;
  std::vector<float> radarDistances;  // world units, by level
  float defaultRadarDistance = 50;    // for levels the table does not reach
  float mapRadius = 100;              // canvas units from the map centre to its rim
  bool rotateWithPlayer = false;      // heading up instead of north up
  Ref<GameObject> north;              // optional compass mark on the rim
  float northRadius = 0;              // its distance from the centre; 0: mapRadius
  Ref<Transform> view;                // optional: the map turns with it
  Ref<GameObject> playerArrow;        // optional: turned to the player's heading on the map

  // The map of `world` that markers join, or null.
  static Minimap* Current(const World& world);

  float radarDistance() const { return radar_; }
  int level() const { return level_; }
  // Where a world position shows on the map, relative to the map centre,
  // kept within the rim.
  Vector2 MapPosition(const Vector3& world) const;
  // The same without the rim: beyond the radar distance it lies outside.
  Vector2 MapOffset(const Vector3& world) const;
  void Track(MinimapMarker* marker);
  size_t trackedCount() const { return markers_.size(); }
  // The tracked markers; dead entries are dropped at the map's next update.
  const std::vector<Ref<MinimapMarker>>& markers() const { return markers_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Collect(GameObject* go);
  float HeadingRadians() const;

  std::vector<Ref<MinimapMarker>> markers_;
  float radar_ = 50;
  int level_ = 0;
};

}  // namespace hb
