// Base of every component. Override only the callbacks you need: the type's
// registration sees which ones a class overrides and puts its instances only
// on those update lists.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Fwd.h"
#include "engine/core/Object.h"

namespace hb {

class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  Engine& engine() const;
  virtual const TypeInfo& type() const = 0;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Defined in GameObject.h: include it where this is called.
  template <class T>
  T* GetComponent() const;

  // Timed sequences (engine/core/Coroutine.h). They stop when the object is deactivated or destroyed,
  // not when this component is merely disabled.
  CoroutineId StartCoroutine(Task task);
  void StopCoroutine(CoroutineId id);
  void StopAllCoroutines();

  // Delayed calls of a registered void() operation, on scaled time. A pending
  // call survives deactivation and dies with the component.
  void Invoke(std::string_view method, float seconds);
  void InvokeRepeating(std::string_view method, float seconds, float repeatRate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Lifecycle and messages; public so that the type registration can see overrides.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class World;
  friend class GameObject;
  void RefreshRunnable();

  GameObject* gameObject_ = nullptr;
  uint64_t seq_ = 0;  // creation order, the tie-break after execution order
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool runnable_ = false;  // enabled, active, started: gets per-frame calls
};

}  // namespace hb
