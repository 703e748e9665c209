#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace hb {

void NextFrame::await_suspend(Task::Handle h) const {
  h.promise().wait = {WaitState::kFrame, h.promise().scheduler->time().frameCount, 0, {}, 0};
}

void Seconds::await_suspend(Task::Handle h) const {
  h.promise().wait = {WaitState::kScaled, 0, h.promise().scheduler->time().time + seconds, {}, 0};
}

void RealSeconds::await_suspend(Task::Handle h) const {
  h.promise().wait = {WaitState::kReal, 0, h.promise().scheduler->time().realtimeSinceStartup + seconds, {}, 0};
}

bool Task::ChildAwaiter::await_suspend(Handle parent) {
  Scheduler& s = *parent.promise().scheduler;
  CoroutineId id = s.StartChild(child);
  child = {};
  if (!s.IsRunning(id)) return false;  // finished at once: carry on without suspending
  parent.promise().wait = {WaitState::kChild, 0, 0, {}, id};
  return true;
}

Scheduler::~Scheduler() {
  for (Routine& r : routines_)
    if (r.handle) r.handle.destroy();
}

// Runs the task to its first suspension before returning, so the id may already name a finished
// sequence. An empty task gives 0, which is no sequence's id because ids count from 1.
CoroutineId Scheduler::Start(Component* owner, Task task) {
  Task::Handle h = task.Release();
  if (!h) return 0;
  CoroutineId id = nextId_++;
  routines_.push_back({id, Ref<Component>(owner), owner, h, 0, false});
  Resume(routines_.size() - 1);
  return id;
}

CoroutineId Scheduler::StartChild(Task::Handle child) {
  // running_ is still the awaiting sequence here. The child takes its owner, so StopOwnedBy finds
  // both, and records it as parent, so Kill reaches the child through it.
  const Routine* parent = Find(running_);
  CoroutineId id = nextId_++;
  routines_.push_back({id, parent ? parent->owner : Ref<Component>(), parent ? parent->ownerRaw : nullptr, child,
                       running_, false});
  Resume(routines_.size() - 1);
  return id;
}

Scheduler::Routine* Scheduler::Find(CoroutineId id) {
  for (Routine& r : routines_)
    if (r.id == id) return &r;
  return nullptr;
}
const Scheduler::Routine* Scheduler::Find(CoroutineId id) const {
  for (const Routine& r : routines_)
    if (r.id == id) return &r;
  return nullptr;
}

bool Scheduler::IsRunning(CoroutineId id) const {
  const Routine* r = Find(id);
  return r && !r->dead;
}

// Stops a sequence and, recursively, those it awaits. Setting dead first makes a second call
// return at once. The running sequence keeps its handle, which Resume destroys after control comes
// back.
void Scheduler::Kill(Routine& r) {
  if (r.dead) return;
  r.dead = true;
  needsSweep_ = true;
  CoroutineId id = r.id;
  // A sequence that stops itself is destroyed once it has suspended.
  if (r.handle && id != running_) {
    r.handle.destroy();
    r.handle = {};
  }
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].parent == id) Kill(routines_[i]);
}

void Scheduler::Stop(CoroutineId id) {
  if (Routine* r = Find(id)) Kill(*r);
}

void Scheduler::StopOwnedBy(const Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].ownerRaw == owner) Kill(routines_[i]);
}

void Scheduler::Resume(size_t index) {
  Task::Handle h = routines_[index].handle;
  CoroutineId id = routines_[index].id;
  CoroutineId previous = running_;
  running_ = id;
  h.promise().scheduler = this;
  h.resume();
  running_ = previous;

  Routine* r = Find(id);
  if (!r) return;
  if (h.done() || r->dead) {
    bool finished = h.done();
    r->dead = true;
    needsSweep_ = true;
    if (r->handle) {
      r->handle.destroy();
      r->handle = {};
    }
    if (finished) {
      // A parent waiting on this child carries on in the same step.
      for (size_t i = 0; i < routines_.size(); ++i) {
        Routine& p = routines_[i];
        if (!p.dead && p.handle && p.handle.promise().wait.kind == WaitState::kChild &&
            p.handle.promise().wait.child == id) {
          p.handle.promise().wait = {};
          Resume(i);
          break;
        }
      }
    }
  }
}

bool Scheduler::Ready(const Routine& r) const {
  const WaitState& w = r.handle.promise().wait;
  switch (w.kind) {
    case WaitState::kNone: return true;
    case WaitState::kFrame: return time_.frameCount > w.frame;
    // The tolerance absorbs rounding in summed times: a due time of 2.5 counts as reached at
    // 2.4999999995.
    case WaitState::kScaled: return time_.time + 1e-9 >= w.due;
    case WaitState::kReal: return time_.realtimeSinceStartup + 1e-9 >= w.due;
    case WaitState::kUntil: return w.until && w.until();
    // A child that was stopped, not finished, does not wake its parent in Resume; the parent goes
    // on through this test.
    case WaitState::kChild: return !IsRunning(w.child);
  }
  return true;
}

// A negative delay counts as 0. At time 4, delay 1.5 and repeat 2 give calls due at 5.5, 7.5 and
// so on.
void Scheduler::AddInvoke(Component* target, const MethodInfo* method, double delay, double repeat) {
  invokes_.push_back({Ref<Component>(target), target, method, time_.time + std::max(0.0, delay), repeat,
                      nextInvokeOrder_++, false});
}

void Scheduler::CancelInvokes(const Component* target, const MethodInfo* method) {
  for (PendingInvoke& p : invokes_)
    if (p.targetRaw == target && (!method || p.method == method)) p.dead = true;
  needsSweep_ = true;
}

bool Scheduler::IsInvoking(const Component* target, const MethodInfo* method) const {
  for (const PendingInvoke& p : invokes_)
    if (!p.dead && p.targetRaw == target && (!method || p.method == method)) return true;
  return false;
}

void Scheduler::Tick() {
  // Delayed calls that are due, earliest first; calls added now wait for the next step.
  if (!invokes_.empty()) {
    // Copied out as time and order, since the calls below may add to invokes_. Equal times run in
    // the order they were added.
    std::vector<std::pair<double, uint64_t>> due;
    for (const PendingInvoke& p : invokes_)
      if (!p.dead && p.due <= time_.time + 1e-9) due.emplace_back(p.due, p.order);
    std::sort(due.begin(), due.end());
    for (auto& [when, order] : due) {
      auto it = std::find_if(invokes_.begin(), invokes_.end(), [o = order](const PendingInvoke& p) { return p.order == o; });
      if (it == invokes_.end() || it->dead) continue;
      Component* target = it->target.get();
      const MethodInfo* m = it->method;
      if (!target) {
        it->dead = true;
        needsSweep_ = true;
        continue;
      }
      // Updated before the call, which may move invokes_ and leave the iterator dangling. A repeat
      // fires once per Tick: due at 1.0 with repeat 0.1, at time 1.35 it runs once and is next due
      // at 1.1.
      if (it->repeat > 0) it->due += it->repeat;
      else {
        it->dead = true;
        needsSweep_ = true;
      }
      m->call(target, MethodArg{});
    }
  }

  for (size_t i = 0; i < routines_.size(); ++i) {
    Routine& r = routines_[i];
    if (r.dead) continue;
    if (!r.owner) {  // owner destroyed
      Kill(r);
      continue;
    }
    if (Ready(r)) {
      r.handle.promise().wait = {};
      Resume(i);
    }
  }
  Sweep();
}

void Scheduler::Sweep() {
  if (!needsSweep_) return;
  needsSweep_ = false;
  std::erase_if(routines_, [](const Routine& r) { return r.dead && !r.handle; });
  std::erase_if(invokes_, [](const PendingInvoke& p) { return p.dead; });
}

}  // namespace hb
