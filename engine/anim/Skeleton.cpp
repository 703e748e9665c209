#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace hb {

glm::mat4 JointPose::Matrix() const {
  glm::mat4 m = glm::mat4_cast(rotation);
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(translation, 1);
  return m;
}

JointPose JointPose::Blend(const JointPose& a, const JointPose& b, float t) {
  JointPose r;
  r.translation = a.translation + (b.translation - a.translation) * t;
  r.scale = a.scale + (b.scale - a.scale) * t;
  Quaternion q = b.rotation;
  if (glm::dot(a.rotation, q) < 0) q = -q;
  // Normalised linear blending: close enough to slerp for neighbouring
  // poses, and cheaper.
  r.rotation = glm::normalize(Quaternion(a.rotation.w + (q.w - a.rotation.w) * t, a.rotation.x + (q.x - a.rotation.x) * t,
                                         a.rotation.y + (q.y - a.rotation.y) * t, a.rotation.z + (q.z - a.rotation.z) * t));
  return r;
}

void BlendPoses(std::span<JointPose> a, std::span<const JointPose> b, float t) {
  if (t <= 0) return;
  const size_t n = std::min(a.size(), b.size());
  if (t >= 1) {
    std::copy_n(b.begin(), n, a.begin());
    return;
  }
  for (size_t i = 0; i < n; ++i) a[i] = JointPose::Blend(a[i], b[i], t);
}

int Skeleton::Find(std::string_view name) const {
  for (size_t i = 0; i < joints.size(); ++i)
    if (joints[i].name == name) return static_cast<int>(i);
  return -1;
}

void Skeleton::ToModel(std::span<const JointPose> local, std::span<glm::mat4> model) const {
  const size_t n = std::min({joints.size(), local.size(), model.size()});
  for (size_t i = 0; i < n; ++i) {
    const int p = joints[i].parent;
    model[i] = (p >= 0 ? model[static_cast<size_t>(p)] : rootTransform) * local[i].Matrix();
  }
}

void Skeleton::ToSkin(std::span<const JointPose> local, std::span<glm::mat4> skin) const {
  ToModel(local, skin);
  const size_t n = std::min(joints.size(), skin.size());
  for (size_t i = 0; i < n; ++i) skin[i] = skin[i] * joints[i].inverseBind;
}

void Skeleton::RestPose(std::span<JointPose> out) const {
  const size_t n = std::min(joints.size(), out.size());
  for (size_t i = 0; i < n; ++i) out[i] = joints[i].rest;
}

float SkeletalClip::Local(float time, bool loop) const {
  if (duration <= 0) return 0;
  if (loop) {
    float t = std::fmod(time, duration);
    return t < 0 ? t + duration : t;
  }
  return std::clamp(time, 0.0f, duration);
}

namespace {

Vector4 SampleChannel(const ClipChannel& c, float t) {
  const auto& ts = c.times;
  if (t <= ts.front()) return c.values.front();
  if (t >= ts.back()) return c.values.back();
  const size_t hi = static_cast<size_t>(std::upper_bound(ts.begin(), ts.end(), t) - ts.begin());
  const size_t lo = hi - 1;
  if (c.step) return c.values[lo];
  const float span = ts[hi] - ts[lo];
  const float f = span > 0 ? (t - ts[lo]) / span : 1.0f;
  if (c.path != ClipChannel::Path::kRotation) return c.values[lo] + (c.values[hi] - c.values[lo]) * f;
  const Quaternion a(c.values[lo].w, c.values[lo].x, c.values[lo].y, c.values[lo].z);
  const Quaternion b(c.values[hi].w, c.values[hi].x, c.values[hi].y, c.values[hi].z);
  const Quaternion q = glm::slerp(a, b, f);
  return {q.x, q.y, q.z, q.w};
}

}  // namespace

void SkeletalClip::Sample(float time, bool loop, std::span<const JointPose> rest, std::span<JointPose> out) const {
  const size_t n = std::min(rest.size(), out.size());
  std::copy_n(rest.begin(), n, out.begin());
  const float t = Local(time, loop);
  for (const ClipChannel& c : channels) {
    if (c.joint < 0 || static_cast<size_t>(c.joint) >= n || c.times.empty()) continue;
    const Vector4 v = SampleChannel(c, t);
    JointPose& p = out[static_cast<size_t>(c.joint)];
    switch (c.path) {
      case ClipChannel::Path::kTranslation: p.translation = Vector3(v); break;
      case ClipChannel::Path::kScale: p.scale = Vector3(v); break;
      case ClipChannel::Path::kRotation: p.rotation = glm::normalize(Quaternion(v.w, v.x, v.y, v.z)); break;
    }
  }
}

}  // namespace hb
