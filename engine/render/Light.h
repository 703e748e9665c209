// A light: the sun (Directional, shining along the object's forward), a
// bulb (Point) or a Spot cone along forward.
#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

enum class LightType { Directional, Point, Spot };
HB_ENUM_NAMES(LightType, Directional, Point, Spot)

class Light : public Component {
  HB_COMPONENT(Light)
 public:
  LightType lightType = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 10;      // Point and Spot
  float spotAngle = 30;  // degrees across the cone

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
};

}  // namespace hb
