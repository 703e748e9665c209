/*
 * Carries out the changes a scene object makes to itself and passes their wider effects to its
 * World, which creates components and is told of activation and parent changes. Lookups and
 * messages skip components already marked destroyed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace hb {

GameObject::GameObject(World* world, std::string name) : world_(world), transform_(this), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children are freed by the world in the same pass; only drop our links.
  transform_.children_.clear();
  components_.clear();
}

RectTransform& GameObject::EnsureRect() {
  if (!rect_) rect_ = std::make_unique<RectTransform>();
  return *rect_;
}

void GameObject::SetActive(bool active) {
  // Setting the same state again must not notify the world.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->OnActiveChanged(this);
}

// IsA also accepts a base type's name, and the first match in component order wins.
Component* GameObject::GetComponentByName(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->destroyed_ && c->type().IsA(typeName)) return c.get();
  return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) { return world_->AddComponent(this, type); }

void GameObject::SendMessage(std::string_view method, const MethodArg& arg) {
  // Copy: a receiver may add components.
  std::vector<Component*> targets;
  for (auto& c : components_)
    if (!c->destroyed_) targets.push_back(c.get());
  // Components added by a receiver do not get this message, and those without the method are
  // passed over.
  for (Component* c : targets)
    if (const MethodInfo* m = c->type().FindMethod(method)) m->call(c, arg);
}

// Keeps the world's roots_ equal to the parentless objects, without duplicates, so parent_ must be
// set before the call. Activity is refreshed last because it depends on the new parent.
void GameObject::OnParentChanged() {
  auto& roots = world_->roots_;
  bool isRoot = transform_.parent_ == nullptr;
  auto it = std::find(roots.begin(), roots.end(), this);
  if (isRoot && it == roots.end()) roots.push_back(this);
  if (!isRoot && it != roots.end()) roots.erase(it);
  world_->OnActiveChanged(this);
}

}  // namespace hb
