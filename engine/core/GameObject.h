// A scene object: name, tag, layer, activation, a transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MethodArg.h"
#include "engine/core/SiblingRef.h"
#include "engine/core/Transform.h"

namespace hb {

class World;
struct TypeInfo;

class GameObject : public Object {
 public:
  // Marked to outlive scene loads (on its root).
  bool survivesLoads() const { return survivesLoads_; }
  GameObject(World* world, std::string name);
  ~GameObject() override;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l & 31; }

  // The state and world values a frame reads, for loops that run ahead.
  void PrefetchHot() const { Prefetch(this, 3); }
  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  // Present on UI objects only.
  RectTransform* rect() { return rect_.get(); }
  RectTransform& EnsureRect();

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Destroy was requested; the object still exists until the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component joins this object or leaves it for good.
  uint32_t componentsVersion() const { return componentsVersion_; }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  // By registered type name (or a base type's name).
  Component* GetComponentByName(std::string_view typeName) const;

  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);

  // Calls the registered operation `method` on every component that has it.
  void SendMessage(std::string_view method, const MethodArg& arg = {});

 private:
  friend class World;
  friend class Transform;
  void OnParentChanged();

  // What a frame reads (state, layer, the transform's world values) first,
  // names after.
  World* world_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set by the world when the object joins it
  bool destroyRequested_ = false;
  bool survivesLoads_ = false;
  bool inLoad_ = false;  // created by a scene load that has not woken yet
  bool dying_ = false;
  uint32_t componentsVersion_ = 0;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  std::unique_ptr<RectTransform> rect_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* c : transform_.children())
    if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* c : transform_.children())
    for (T* t : c->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(AddComponent(T::StaticType()));
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
void SiblingRef<T>::Find(const GameObject& go) {
  ref_ = go.GetComponent<T>();
  ptr_ = ref_.get();
  seen_ = go.componentsVersion();
}

template <class T>
T* SiblingRef<T>::get(const GameObject& go) {
  if (go.componentsVersion() != seen_) {
    ptr_ = ref_.get();
    seen_ = go.componentsVersion();
  }
  return ptr_;
}

}  // namespace hb
