/*
 * Each late update eases the camera's heading and height toward the target's, then places and aims
 * it. No state is kept apart from the transform: the next frame starts from the pose left here.
 */
#include "character/CameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace hb {

namespace {
// From 350 to 10 the difference of -340 becomes 20, so halfway is 360; the result is not wrapped.
float LerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.0f);
  if (delta < 0) delta += 360;
  if (delta > 180) delta -= 360;
  return a + delta * std::clamp(t, 0.0f, 1.0f);
}

// Heading about the vertical axis, from the facing: Euler angles of a
// pitched camera can come out with the yaw turned half round.
float Yaw(const Transform* t) {
  Vector3 f = t->forward();
  return std::atan2(f.x, f.z) * math::kRad2Deg;
}
}  // namespace

void CameraFollow::LateUpdate() {
  GameObject* tgt = target.get();
  if (!tgt) return;
  Transform* self = transform();
  const Transform* other = tgt->transform();
  float dt = Time::deltaTime();
  float yaw = LerpAngle(Yaw(self), Yaw(other), rotationDamping * dt);
  Vector3 at = other->position();
  float y = self->position().y;
  // With damping 3 and a 0.05 s frame, 15% of the gap closes. The clamp stops a long frame from
  // overshooting.
  float h = y + (at.y + height - y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
  Vector3 pos = at - math::AngleAxis(yaw, math::kUp) * math::kForward * distance;
  pos.y = h;
  self->SetPosition(pos);
  // Must follow SetPosition, since the aim depends on where the camera stands.
  self->LookAt(at);
}

HB_REGISTER(CameraFollow) {
  t.Field("target", &CameraFollow::target)
      .Field("distance", &CameraFollow::distance)
      .Field("height", &CameraFollow::height)
      .Field("heightDamping", &CameraFollow::heightDamping)
      .Field("rotationDamping", &CameraFollow::rotationDamping);
}

}  // namespace hb
