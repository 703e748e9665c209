// Puts a world object on the minimap: `icon` is a UI object under the
// minimap that the map keeps at the object's place. When the object is used
// up (or destroyed) the icon is removed for good.
//
// A marker joins the running map when it is enabled; the map never searches
// the scene for markers once it has started.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class Minimap;

class MinimapMarker : public Component {
  HB_COMPONENT(MinimapMarker)
 public:
  Ref<GameObject> icon;
  // Beyond the radar distance the icon waits on the rim in its direction;
  // without this it is hidden until the object comes within range.
  bool clampToRim = true;
  // A place the player is sent to. The objective pointer picks, among the
  // objectives still on the map, those of the lowest order, then the nearest.
  bool objective = false;
  int objectiveOrder = 0;
  // Something that hunts the player: the threat pointer warns of the nearest.
  bool threat = false;

  // The icon still exists (not removed, not destroyed).
  bool hasIcon() const;
  // The icon shows on the map this frame (as the map last placed it).
  bool onMap() const { return onMap_; }
  // Destroys the icon's object; later calls do nothing.
  void RemoveIcon();

  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class Minimap;
  Ref<Minimap> map_;  // the map that tracks this marker
  bool onMap_ = false;
};

}  // namespace hb
