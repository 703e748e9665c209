// The objects of the running scenes, their lifecycle and per-frame dispatch.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"

namespace hb {

class Engine;
struct TypeInfo;

class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Engine& engine() const { return engine_; }
  Scheduler& scheduler() { return scheduler_; }

  // Objects made at run time wake at once (when active).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  Component* AddComponent(GameObject* go, const TypeInfo& type);
  // Deferred to the end of the frame; takes the children with it.
  void Destroy(GameObject* go);
  void Destroy(Component* c);
  void DontDestroyOnLoad(GameObject* go);

  // "/A/B/C" from the roots (first match), or a bare name anywhere.
  GameObject* Find(std::string_view pathOrName) const;
  GameObject* FindWithTag(std::string_view tag) const;  // active objects only
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const;  // active and enabled
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

  // Frame steps, in order (the engine calls these).
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void RunOnGUI();
  void ProcessDestroys();
  // Destroys every object not marked to survive scene loads, with callbacks.
  void UnloadSceneObjects();
  void ApplicationPause(bool paused);
  void ApplicationQuit();

  // Scene loading support: objects created while loading wake together afterwards.
  void BeginLoad();
  void EndLoad(bool wake);
  void DiscardLoad();

  // Activation bookkeeping (GameObject and Component call these).
  void OnActiveChanged(GameObject* go);
  void OnEnabledChanged(Component* c);

 private:
  friend class GameObject;
  struct UpdateList {
    std::vector<Component*> items;
    std::vector<Component*> pending;
    bool hasDead = false;
  };
  void Activate(GameObject* go);
  void WakeComponent(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c, bool deactivating);
  void SetHierarchyActive(GameObject* go, bool parentActive, std::vector<Component*>& woken,
                          std::vector<Component*>& disabled);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
  void QueueStart(Component* c);
  static void Merge(UpdateList& list);
  static void Compact(UpdateList& list);
  template <class F>
  void Dispatch(UpdateList& list, F call);
  void Link(Component* c);
  void Unlink(Component* c);

  Engine& engine_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<Component*> startQueue_;
  UpdateList fixedUpdate_, update_, lateUpdate_, onGui_;
  uint64_t nextSeq_ = 1;
  int loading_ = 0;
  std::vector<Component*> loadedComponents_;
  std::vector<GameObject*> loadedObjects_;
};

template <class T>
T* World::FindObjectOfType() const {
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && !o->destroyRequested())
      if (T* t = o->GetComponent<T>(); t && t->enabled()) return t;
  return nullptr;
}

}  // namespace hb
