#include "engine/core/Math.h"

#include <cmath>

namespace hb::math {

Quaternion FromEuler(const Vector3& d) {
  Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
  Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
  Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
  return qy * qx * qz;
}

static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0;  // keep 359.99997 from showing up for 0
  return a;
}

Vector3 ToEuler(const Quaternion& q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. With M = Ry * Rx * Rz the middle row is
  // (cx sz, cx cz, -sx).
  float m12 = m[2][1];
  float x, y, z;
  if (std::fabs(m12) < 0.9999f) {
    x = std::asin(-m12);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: fold roll into yaw
    x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quaternion(1, 0, 0, 0);
  Vector3 f = forward / len;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) > 0.9f ? kForward : kUp, f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace hb::math
