// A perspective camera looking along its object's forward (+Z), with up
// along the object's up. Screen points are in pixels from the bottom-left
// corner, y up. `aspect` 0 takes the screen's width / height.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Ray.h"

namespace hb {

class Camera : public Component {
  HB_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float aspect = 0;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  int depth = 0;  // cameras draw in increasing depth

  // The first enabled camera on an active object tagged "MainCamera".
  static Camera* main();
  static Camera* MainOf(Engine& engine);

  // The ray from the near plane through a screen point; z of `pixel` is ignored.
  Ray ScreenPointToRay(const Vector3& pixel) const;
  Ray ScreenPointToRay(const Vector2& pixel, const Vector2& screenSize) const;
  // Pixels from the bottom-left; z is the distance in front of the camera
  // (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToScreenPoint(const Vector3& world, const Vector2& screenSize) const;

  float AspectFor(const Vector2& screenSize) const;
  // World to camera space (camera looks along +Z), and a projection of that
  // space to clip space with depth in −1..1.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix(float aspectRatio) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

 private:
  Vector2 ScreenSize() const;
};

}  // namespace hb
