// Position, rotation and scale of a GameObject relative to its parent. The
// world values are derived on demand and kept until this transform or one
// above it changes.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace hb {

class GameObject;

class Transform : public Object {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  // Local values.
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vector3& e) {
    localRotation_ = math::FromEuler(e);
    Changed();
  }

  // World values.
  Vector3 position() const { return Cached().position; }
  Quaternion rotation() const { return Cached().rotation; }
  Vector3 lossyScale() const { return Cached().scale; }
  Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& e) { SetRotation(math::FromEuler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vector3 forward() const { return rotation() * math::kForward; }
  Vector3 right() const { return rotation() * math::kRight; }
  Vector3 up() const { return rotation() * math::kUp; }

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
  }

  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  // Rotates by Euler degrees about the object's own axes.
  void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRotation_ * math::FromEuler(eulerDegrees)); }
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldTarget, const Vector3& up = math::kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const;
  // Direct child by name, or a relative path "a/b/c".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);

  const glm::mat4& localToWorldMatrix() const { return Matrix(); }

  // Changes whenever the world values may have: a reader that remembers it
  // can skip work while it stays the same.
  uint32_t worldVersion() const {
    Cached();
    return version_;
  }

 private:
  friend class World;
  friend class GameObject;
  // Position first: most readers want only that.
  struct WorldValues {
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
  };
  const WorldValues& Cached() const {
    if (dirty_) Recompute();
    return world_;
  }
  // A root's world values are its local ones: its matrix is built only when
  // asked for (by a renderer, a child, a point transform).
  const glm::mat4& Matrix() const {
    if (dirty_) Recompute();
    if (matrixDirty_) RecomputeMatrix();
    return matrix_;
  }
  void Recompute() const;
  void RecomputeMatrix() const;
  // This transform's world values, and those of everything below it, are stale.
  void Changed();

  // Laid out by use: the flag and the world position, rotation and scale a
  // per-frame read needs sit within 48 bytes, then the local pose a move
  // writes and the parent; the matrix, which only drawing and children read,
  // and the children come last.
  // Stale world values imply stale ones all the way down, so marking stops
  // at the first transform already marked.
  mutable bool dirty_ = true;
  // Every child is marked stale (false whenever one may not be).
  mutable bool childrenDirty_ = false;
  mutable bool matrixDirty_ = false;  // the world values are current, the matrix not
  uint32_t version_ = 0;
  mutable WorldValues world_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  GameObject* owner_;
  mutable glm::mat4 matrix_{1.0f};
  std::vector<Transform*> children_;
};

// Layout of a UI object inside its parent rectangle, in the usual anchor
// model: anchors and pivot in 0..1 of the parent, position and size in units.
struct RectTransform {
  Vector2 anchorMin{0, 0};
  Vector2 anchorMax{1, 1};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{0, 0};
};

}  // namespace hb
