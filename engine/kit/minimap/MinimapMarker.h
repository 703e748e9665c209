// Puts a world object on the minimap: `icon` is a UI object under the
// minimap that the map keeps at the object's place. When the object is used
// up the icon is removed for good.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class MinimapMarker : public Component {
  HB_COMPONENT(MinimapMarker)
 public:
  Ref<GameObject> icon;

  // The icon still exists (not removed, not destroyed).
  bool hasIcon() const;
  // Destroys the icon's object; later calls do nothing.
  void RemoveIcon();

  void OnEnable() override;
};

}  // namespace hb
