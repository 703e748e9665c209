/*
 * Connects a component to the world that runs it: enabling, sequences and delayed calls go through
 * the owning game object to its world or that world's scheduler. gameObject_ is followed without a
 * check, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace hb {

Transform* Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return gameObject_->world().engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::RefreshRunnable() {
  // Stored so that one flag answers for all four conditions; it goes stale unless recomputed when
  // one of them changes.
  runnable_ = enabled_ && started_ && !destroyed_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  gameObject_->world().OnEnabledChanged(this);
}

CoroutineId Component::StartCoroutine(Task task) {
  if (!gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + gameObject_->name() + "' is inactive!");
    // The task was taken by value and starts suspended, so a refused one is destroyed without
    // running a line.
    return 0;
  }
  return gameObject_->world().scheduler().Start(this, std::move(task));
}

void Component::StopCoroutine(CoroutineId id) { gameObject_->world().scheduler().Stop(id); }

void Component::StopAllCoroutines() { gameObject_->world().scheduler().StopOwnedBy(this); }

static const MethodInfo* FindInvokable(const Component* c, std::string_view method) {
  const MethodInfo* m = c->type().FindMethod(method);
  if (!m) Log::Error("Trying to Invoke method: " + c->type().name + "." + std::string(method) + " couldn't be called.");
  return m;
}

void Component::Invoke(std::string_view method, float seconds) {
  if (const MethodInfo* m = FindInvokable(this, method)) gameObject_->world().scheduler().AddInvoke(this, m, seconds, 0);
}

// Invoke passes 0 as the repeat for a single call, so a rate of zero or less becomes 0.0001 here
// to stay a repeating one.
void Component::InvokeRepeating(std::string_view method, float seconds, float repeatRate) {
  if (const MethodInfo* m = FindInvokable(this, method))
    gameObject_->world().scheduler().AddInvoke(this, m, seconds, repeatRate > 0 ? repeatRate : 0.0001);
}

void Component::CancelInvoke(std::string_view method) {
  // An unknown name must stop here: a null method is what the overload below passes to cancel
  // without naming one.
  if (const MethodInfo* m = type().FindMethod(method)) gameObject_->world().scheduler().CancelInvokes(this, m);
}

void Component::CancelInvoke() { gameObject_->world().scheduler().CancelInvokes(this, nullptr); }

bool Component::IsInvoking(std::string_view method) const {
  const MethodInfo* m = type().FindMethod(method);
  return m && gameObject_->world().scheduler().IsInvoking(this, m);
}

}  // namespace hb
