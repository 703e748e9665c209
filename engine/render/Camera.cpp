#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/RunningEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/RenderService.h"

namespace hb {

Camera* Camera::main() {
  Engine* e = RunningEngine();
  return e ? MainOf(*e) : nullptr;
}

Camera* Camera::MainOf(Engine& engine) {
  RenderService* r = engine.Get<RenderService>();
  if (!r) return nullptr;
  for (const Ref<Camera>& c : r->cameras())
    if (Camera* cam = c.get(); cam && cam->isActiveAndEnabled() && cam->gameObject()->CompareTag("MainCamera")) return cam;
  return nullptr;
}

Vector2 Camera::ScreenSize() const {
  // A camera without an object must not ask for the engine's service, so it gets the fixed size,
  // as it does when there is no service.
  auto* r = gameObject() ? engine().Get<RenderService>() : nullptr;
  return r ? r->screenSize() : Vector2(1280, 720);
}

float Camera::AspectFor(const Vector2& screen) const {
  // A positive aspect overrides the screen. Otherwise 1920 × 1080 gives about 1.78, and a screen
  // without height gives 1 instead of a division by zero.
  if (aspect > 0) return aspect;
  return screen.y > 0 ? screen.x / screen.y : 1;
}

Ray Camera::ScreenPointToRay(const Vector3& pixel) const { return ScreenPointToRay(Vector2(pixel), ScreenSize()); }

Ray Camera::ScreenPointToRay(const Vector2& pixel, const Vector2& screen) const {
  // At least one pixel each way, so the division below is defined for an empty screen.
  Vector2 size = glm::max(screen, Vector2(1));
  // Maps pixels to −1..1: on a 1920 wide screen, 0 gives −1, 960 gives 0 and 1920 gives 1.
  Vector2 ndc = pixel / size * 2.0f - 1.0f;
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // The point on the plane one unit ahead, in camera space.
  Vector3 ahead(ndc.x * tanHalf * AspectFor(size), ndc.y * tanHalf, 1);
  Quaternion rot = transform()->rotation();
  Ray ray;
  // As ahead has z = 1, scaling it by the near distance puts the origin on the near plane. It must
  // be scaled before normalising, which would change its z.
  ray.origin = transform()->position() + rot * (ahead * nearClipPlane);
  ray.direction = glm::normalize(rot * ahead);
  return ray;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return WorldToScreenPoint(world, ScreenSize()); }

Vector3 Camera::WorldToScreenPoint(const Vector3& world, const Vector2& screen) const {
  Vector3 local = glm::inverse(transform()->rotation()) * (world - transform()->position());
  float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
  // Keeps the divisor away from zero without changing its sign for a point level with the camera.
  // The z returned is the untouched one.
  float z = std::abs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
  Vector2 ndc(local.x / (z * tanHalf * AspectFor(screen)), local.y / (z * tanHalf));
  Vector2 px = (ndc + 1.0f) * 0.5f * screen;
  return {px.x, px.y, local.z};
}

glm::mat4 Camera::worldToCameraMatrix() const {
  // The translation is applied to a point first and the inverse rotation second, because
  // glm::translate multiplies on the right.
  glm::mat4 m = glm::mat4_cast(glm::inverse(transform()->rotation()));
  return glm::translate(m, -transform()->position());
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
  // Near is kept above zero and far at least 0.1% beyond it, so the depth range cannot collapse;
  // the fields themselves are not changed.
  float n = std::max(nearClipPlane, 1e-4f);
  float f = std::max(farClipPlane, n * 1.001f);
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio > 0 ? aspectRatio : 1, n, f);
}

void Camera::OnEnable() {
  if (auto* r = engine().Get<RenderService>()) r->Add(this);
}

void Camera::OnDisable() {
  if (auto* r = engine().Get<RenderService>()) r->Remove(this);
}

HB_REGISTER(Camera) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("aspect", &Camera::aspect)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth);
}

}  // namespace hb
