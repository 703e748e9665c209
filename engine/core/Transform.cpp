/*
 * Keeps world values as a cache over the local ones. Setters write local values and call Changed,
 * which marks the subtree stale; the next read recomputes this transform after bringing its
 * ancestors up to date. World setters convert into the parent's space first, so only local values
 * are ever the source.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace hb {

// Three moves with no read between them raise version_ once. That is enough, because
// worldVersion() refreshes the cache and the next move then counts again.
void Transform::Changed() {
  if (dirty_) return;
  dirty_ = true;
  ++version_;
  // Children nobody has read since the last mark are still marked: a moving
  // object whose parts are never looked at (no renderer, headless) pays
  // nothing for them.
  if (childrenDirty_) return;
  for (Transform* c : children_) c->Changed();
  childrenDirty_ = true;
}

namespace {
glm::mat4 LocalMatrix(const Vector3& p, const Quaternion& r, const Vector3& s) {
  return glm::translate(glm::mat4(1), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1), s);
}
}  // namespace

void Transform::Recompute() const {
  if (parent_) {
    // Must come before world_ is used: Matrix() also refreshes the parent's world values.
    const glm::mat4& up = parent_->Matrix();
    const WorldValues& upValues = parent_->world_;
    // This child is about to be current, so the parent's next Changed has to visit its children
    // again; otherwise this one would keep old values.
    parent_->childrenDirty_ = false;
    matrix_ = up * LocalMatrix(localPosition_, localRotation_, localScale_);
    world_.position = Vector3(matrix_[3]);
    world_.rotation = upValues.rotation * localRotation_;
    world_.scale = upValues.scale * localScale_;
    matrixDirty_ = false;
  } else {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
    matrixDirty_ = true;
  }
  dirty_ = false;
}

void Transform::RecomputeMatrix() const {
  matrix_ = LocalMatrix(localPosition_, localRotation_, localScale_);
  matrixDirty_ = false;
}

// Under an unrotated root parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
void Transform::SetPosition(const Vector3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::SetRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Changed();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(Matrix() * glm::vec4(local, 1.0f));
}

// Undoes the levels from the root down, each in the reverse order of LocalMatrix: translation,
// rotation, scale. An axis scaled to 0 cannot be inverted and gives 0.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 v = glm::inverse(localRotation_) * (p - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = math::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(math::LookRotation(dir, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return children_[static_cast<size_t>(i)];
}

// Takes the first match at each level and never backtracks: if two children are named "a" and only
// the second has "b", "a/b" gives null. An empty path gives null too.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// A transform counts as its own child here, which lets SetParent refuse itself as well as its
// descendants, keeping the hierarchy free of cycles.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || (parent && parent->IsChildOf(this))) return;
  // The world pose is read before the links change, while it still follows from the old parent.
  // Scale is not carried over.
  Vector3 wp = position();
  Quaternion wr = rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
  }
  // Needed when the local values were kept, since the new parent changes what they mean in the
  // world.
  Changed();
  owner_->OnParentChanged();
}

}  // namespace hb
