#include "engine/core/World.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"

namespace hb {

namespace {
// Equal orders compare false both ways, which lets the stable sorts below keep such components in
// the order they were added.
bool ByOrder(const Component* a, const Component* b) {
  int oa = a->type().executionOrder, ob = b->type().executionOrder;
  return oa != ob ? oa < ob : false;
}
}  // namespace

World::World(Engine& engine) : engine_(engine), scheduler_(engine.time()) {}

World::~World() {
  // Tear down without callbacks: the engine is going away.
  for (auto& o : objects_) {
    for (auto& c : o->components_) c->destroyed_ = true;
  }
  objects_.clear();
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(this, std::move(name));
  GameObject* go = owned.get();
  go->inLoad_ = loading_ > 0;
  objects_.push_back(std::move(owned));
  if (parent) {
    go->transform_.parent_ = parent->transform();
    parent->transform_.children_.push_back(&go->transform_);
  } else {
    roots_.push_back(go);
  }
  // Takes the parent's state as it is now; under an inactive parent the object starts inactive
  // even though activeSelf_ is set.
  go->activeInHierarchy_ = go->activeSelf_ && (!parent || parent->activeInHierarchy_);
  if (loading_ > 0) loadedObjects_.push_back(go);
  return go;
}

Component* World::AddComponent(GameObject* go, const TypeInfo& type) {
  if (!type.factory) {
    engine_.log().Write(true, "AddComponent: '" + type.name + "' cannot be instantiated");
    return nullptr;
  }
  std::unique_ptr<Component> owned = type.factory();
  Component* c = owned.get();
  c->gameObject_ = go;
  c->seq_ = nextSeq_++;
  go->components_.push_back(std::move(owned));
  ++go->componentsVersion_;
  Link(c);
  if (go->inLoad_) {
    loadedComponents_.push_back(c);
  } else if (go->activeInHierarchy_) {
    WakeComponent(c);
  }
  return c;
}

void World::Link(Component* c) {
  uint32_t cb = c->type().callbacks;
  if (cb & kCbFixedUpdate) fixedUpdate_.pending.push_back(c);
  if (cb & kCbUpdate) update_.pending.push_back(c);
  if (cb & kCbLateUpdate) lateUpdate_.pending.push_back(c);
  if (cb & kCbOnGUI) onGui_.pending.push_back(c);
}

// Only flags the component; Compact drops the pointers later, and must do so before the component
// is freed.
void World::Unlink(Component* c) {
  c->destroyed_ = true;
  c->runnable_ = false;
  uint32_t cb = c->type().callbacks;
  if (cb & kCbFixedUpdate) fixedUpdate_.hasDead = true;
  if (cb & kCbUpdate) update_.hasDead = true;
  if (cb & kCbLateUpdate) lateUpdate_.hasDead = true;
  if (cb & kCbOnGUI) onGui_.hasDead = true;
}

// Example: items with orders 0, 0, 5 and pending 0, -1. The newcomers are sorted to -1, 0; since
// -1 is below 5 the halves are merged into -1, 0, 0, 0, 5. Had they been 5, 7, nothing would move,
// because 5 does not sort before 5.
void World::Merge(UpdateList& list) {
  if (list.pending.empty()) return;
  const auto old = static_cast<long>(list.items.size());
  list.items.insert(list.items.end(), list.pending.begin(), list.pending.end());
  list.pending.clear();
  // The list is sorted: sort the newcomers, then merge them in, older first
  // among equals. Usually they all belong at the end and nothing moves.
  auto mid = list.items.begin() + old;
  if (!std::is_sorted(mid, list.items.end(), ByOrder)) std::stable_sort(mid, list.items.end(), ByOrder);
  if (old > 0 && ByOrder(*mid, *(mid - 1))) std::inplace_merge(list.items.begin(), mid, list.items.end(), ByOrder);
}

void World::Compact(UpdateList& list) {
  if (!list.hasDead) return;
  list.hasDead = false;
  std::erase_if(list.items, [](Component* c) { return c->destroyed_; });
  std::erase_if(list.pending, [](Component* c) { return c->destroyed_; });
}

// Compact must not run on this list from inside the loop: erasing would shift the items being
// walked.
template <class F>
void World::Dispatch(UpdateList& list, F call) {
  Merge(list);
  // Components added during the loop land in `pending`, so `items` stays put.
  // Only the first two lines of each component are fetched ahead (where
  // per-frame state goes): asking for every one's object too costs small
  // updates more than it saves a crowd, whose first update per object brings
  // the object in for the rest.
  VisitAhead(
      list.items.data(), list.items.size(), 2, [](Component*) {},
      [&](Component* c) {
        // Checked right before the call, so a component switched off by an earlier one in the same
        // pass is skipped.
        if (c->runnable_) call(c);
      });
}

void World::RunFixedUpdate() { Dispatch(fixedUpdate_, [](Component* c) { c->FixedUpdate(); }); }
void World::RunUpdate() { Dispatch(update_, [](Component* c) { c->Update(); }); }
void World::RunLateUpdate() { Dispatch(lateUpdate_, [](Component* c) { c->LateUpdate(); }); }
void World::RunOnGUI() { Dispatch(onGui_, [](Component* c) { c->OnGUI(); }); }

// startQueued_ keeps a component from being in the queue twice when it is disabled and enabled
// again before its Start.
void World::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

// Each round takes the queue as a batch, so components queued by a Start run in the next round of
// the same call. After 64 rounds the remainder stays queued for the next call, which keeps a Start
// that always spawns another from looping forever.
void World::RunPendingStarts() {
  for (int round = 0; round < 64 && !startQueue_.empty(); ++round) {
    std::vector<Component*> batch;
    batch.swap(startQueue_);
    std::stable_sort(batch.begin(), batch.end(), ByOrder);
    for (Component* c : batch) {
      // Cleared before the checks: a component skipped here for being disabled can then be queued
      // again by EnableComponent.
      c->startQueued_ = false;
      if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled
      c->started_ = true;
      c->RefreshRunnable();
      c->Start();
    }
  }
}

// Awake runs once, even for a disabled component, provided its object is being woken.
void World::WakeComponent(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  // Read after Awake, which may itself have disabled the component or deactivated the object.
  if (c->enabled_ && c->gameObject_->activeInHierarchy_ && !c->destroyed_) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
  if (c->onEnableCalled_) return;
  // Set before the callback, so that a nested enable returns at the top and each OnEnable is
  // paired with one OnDisable.
  c->onEnableCalled_ = true;
  c->RefreshRunnable();
  c->OnEnable();
  if (!c->started_) QueueStart(c);
}

// Work the scheduler holds for the component is stopped when its object goes inactive or it is
// destroyed, but carries on when just the component is disabled. OnDisable runs only if OnEnable
// did.
void World::DisableComponent(Component* c, bool deactivating) {
  if (deactivating) scheduler_.StopOwnedBy(c);
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->RefreshRunnable();
    c->OnDisable();
  }
  c->RefreshRunnable();
}

void World::OnEnabledChanged(Component* c) {
  c->RefreshRunnable();
  // During a load the new state is simply left for EndLoad to act on.
  if (c->destroyed_ || c->gameObject_->inLoad_ || !c->gameObject_->activeInHierarchy_) return;
  if (c->enabled_) WakeComponent(c);
  else DisableComponent(c, false);
}

// Collects the affected components instead of calling them, since a callback could change the very
// children and component vectors being walked. An object whose effective state stays the same adds
// nothing: a child with activeSelf_ off remains inactive when its parent is activated.
void World::SetHierarchyActive(GameObject* go, bool parentActive, std::vector<Component*>& woken,
                               std::vector<Component*>& disabled) {
  bool now = parentActive && go->activeSelf_;
  bool was = go->activeInHierarchy_;
  go->activeInHierarchy_ = now;
  for (auto& c : go->components_) {
    c->RefreshRunnable();
    if (now != was && !go->inLoad_ && !c->destroyed_) (now ? woken : disabled).push_back(c.get());
  }
  for (Transform* t : go->transform_.children_) SetHierarchyActive(t->gameObject(), now, woken, disabled);
}

void World::OnActiveChanged(GameObject* go) {
  Transform* p = go->transform_.parent_;
  std::vector<Component*> woken, disabled;
  // The whole subtree has its new flags before the first callback runs.
  SetHierarchyActive(go, p ? p->gameObject()->activeInHierarchy_ : true, woken, disabled);
  for (Component* c : disabled) DisableComponent(c, true);
  std::stable_sort(woken.begin(), woken.end(), ByOrder);
  for (Component* c : woken)
    if (c->gameObject_->activeInHierarchy_) WakeComponent(c);
}

void World::Destroy(GameObject* go) {
  if (!go || go->destroyRequested_) return;
  go->destroyRequested_ = true;
  destroyQueue_.emplace_back(go);
}

void World::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  componentDestroyQueue_.emplace_back(c);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  go->transform()->root()->gameObject()->survivesLoads_ = true;
}

// dying_ doubles as a visited mark: when a parent and its child are both queued, the child is
// listed once.
void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  if (go->dying_) return;
  go->dying_ = true;
  out.push_back(go);
  for (Transform* t : go->transform_.children_) CollectSubtree(t->gameObject(), out);
}

// Objects destroyed by the callbacks of one round are handled in the next, up to 16 rounds;
// anything beyond that waits for the next call. Within a round the order matters: callbacks, then
// unlinking, then freeing.
void World::ProcessDestroys() {
  for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
    std::vector<Ref<GameObject>> objs;
    objs.swap(destroyQueue_);
    std::vector<Ref<Component>> comps;
    comps.swap(componentDestroyQueue_);

    std::vector<GameObject*> doomed;
    for (auto& r : objs)
      if (GameObject* go = r.get()) CollectSubtree(go, doomed);
    std::vector<Component*> lone;
    // Components of a dying object are left out, because they go with that object.
    for (auto& r : comps)
      if (Component* c = r.get(); c && !c->destroyed_ && !c->gameObject_->dying_) lone.push_back(c);

    // Callbacks first, while everything is still in place.
    for (GameObject* go : doomed)
      for (auto& c : go->components_)
        if (c->onEnableCalled_) DisableComponent(c.get(), true);
    for (Component* c : lone) DisableComponent(c, true);
    for (GameObject* go : doomed)
      for (auto& c : go->components_)
        if (c->awoken_ && !c->destroyed_) c->OnDestroy();
    for (Component* c : lone)
      if (c->awoken_) c->OnDestroy();

    // Then unlink and free.
    for (GameObject* go : doomed)
      for (auto& c : go->components_) Unlink(c.get());
    for (Component* c : lone) Unlink(c);
    for (UpdateList* l : {&fixedUpdate_, &update_, &lateUpdate_, &onGui_}) Compact(*l);
    // A component may be destroyed before its Start ran; its queue entry has to go before the
    // memory does.
    std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });

    for (Component* c : lone) {
      GameObject* go = c->gameObject_;
      ++go->componentsVersion_;
      std::erase_if(go->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (GameObject* go : doomed) {
      Transform* p = go->transform_.parent_;
      // Only a surviving parent needs its child list mended; a dying one is freed along with the
      // list.
      if (p && !p->gameObject()->dying_) std::erase(p->children_, &go->transform_);
    }
    std::erase_if(roots_, [](GameObject* g) { return g->dying_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->dying_; });
  }
}

// Destroy only queues, so roots_ does not change under the loop. Objects still in load are spared,
// which lets a new scene be built before the old one is unloaded.
void World::UnloadSceneObjects() {
  for (GameObject* go : roots_)
    if (!go->survivesLoads_ && !go->inLoad_) Destroy(go);
  ProcessDestroys();
}

void World::ApplicationPause(bool paused) {
  for (auto& o : objects_)
    if (o->activeInHierarchy_)
      for (auto& c : o->components_)
        if (c->enabled_ && !c->destroyed_) c->OnApplicationPause(paused);
}

// Unlike ApplicationPause, this also reaches disabled components and inactive objects, as long as
// Awake has run.
void World::ApplicationQuit() {
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
}

void World::BeginLoad() {
  if (loading_++ == 0) {
    loadedComponents_.clear();
    loadedObjects_.clear();
  }
}

// Loads nest: only the outermost call does the work, and the `wake` of an inner one is ignored.
void World::EndLoad(bool wake) {
  if (--loading_ > 0) return;
  // Swapped into locals because an Awake below may begin a load of its own, which clears the
  // member lists.
  std::vector<GameObject*> objs;
  objs.swap(loadedObjects_);
  std::vector<Component*> comps;
  comps.swap(loadedComponents_);
  for (GameObject* go : objs) go->inLoad_ = false;
  // Activation flows from each loaded root down.
  for (GameObject* go : objs) {
    Transform* p = go->transform_.parent_;
    // The list is in creation order, so a parent given to CreateObject has its state settled
    // before its child reads it.
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    go->activeInHierarchy_ = go->activeSelf_ && parentActive;
  }
  for (Component* c : comps) c->RefreshRunnable();
  if (!wake) return;
  std::stable_sort(comps.begin(), comps.end(), ByOrder);
  for (Component* c : comps)
    if (!c->destroyed_ && c->gameObject_->activeInHierarchy_) WakeComponent(c);
}

// Drops the objects of the current load without callbacks, whatever the nesting depth. startQueue_
// needs no purge, as components on objects in load have not been enabled.
void World::DiscardLoad() {
  std::vector<GameObject*> objs;
  objs.swap(loadedObjects_);
  loadedComponents_.clear();
  loading_ = 0;
  for (GameObject* go : objs) {
    go->dying_ = true;
    for (auto& c : go->components_) Unlink(c.get());
  }
  for (UpdateList* l : {&fixedUpdate_, &update_, &lateUpdate_, &onGui_}) Compact(*l);
  for (GameObject* go : objs) {
    Transform* p = go->transform_.parent_;
    if (p && !p->gameObject()->dying_) std::erase(p->children_, &go->transform_);
  }
  std::erase_if(roots_, [](GameObject* g) { return g->dying_; });
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->dying_; });
}

// A bare name matches active objects only, whereas a "/" path also finds inactive ones. For "/A/B"
// with two roots named A, the walk goes on to the second if the first has no child B. A trailing
// slash asks for a child with an empty name.
GameObject* World::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  if (path.front() != '/') {
    for (const auto& o : objects_)
      if (o->activeInHierarchy_ && !o->dying_ && o->name_ == path) return o.get();
    return nullptr;
  }
  path.remove_prefix(1);
  // Depth-first over every object whose name matches each part: first full match wins.
  std::function<GameObject*(const std::vector<Transform*>*, const std::vector<GameObject*>*, std::string_view)> walk =
      [&](const std::vector<Transform*>* kids, const std::vector<GameObject*>* rootList, std::string_view rest) -> GameObject* {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    std::string_view tail = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    auto visit = [&](GameObject* g) -> GameObject* {
      if (g->dying_ || g->name_ != part) return nullptr;
      if (slash == std::string_view::npos) return g;
      return walk(&g->transform_.children_, nullptr, tail);
    };
    if (rootList) {
      for (GameObject* g : *rootList)
        if (GameObject* r = visit(g)) return r;
    } else {
      for (Transform* t : *kids)
        if (GameObject* r = visit(t->gameObject())) return r;
    }
    return nullptr;
  };
  return walk(nullptr, &roots_, path);
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->dying_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->activeInHierarchy_ && !o->dying_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

}  // namespace hb
