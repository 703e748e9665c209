// Runs timed sequences and delayed calls for the world (frame step 4).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace hb {

class Component;
struct MethodInfo;

class Scheduler {
 public:
  explicit Scheduler(const TimeState& time) : time_(time) {}
  ~Scheduler();

  CoroutineId Start(Component* owner, Task task);
  void Stop(CoroutineId id);
  void StopOwnedBy(const Component* owner);
  bool IsRunning(CoroutineId id) const;

  void AddInvoke(Component* target, const MethodInfo* method, double delay, double repeat);
  void CancelInvokes(const Component* target, const MethodInfo* method);  // null method: all
  bool IsInvoking(const Component* target, const MethodInfo* method) const;

  // Step 4 of the frame: due delayed calls, then ready sequences.
  void Tick();
  size_t routineCount() const { return routines_.size(); }
  const TimeState& time() const { return time_; }

  // Starts `child` under the owner of the sequence being resumed (`co_await task`).
  CoroutineId StartChild(Task::Handle child);

 private:
  struct Routine {
    CoroutineId id;
    Ref<Component> owner;
    const Component* ownerRaw;
    Task::Handle handle;
    CoroutineId parent;
    bool dead;
  };
  struct PendingInvoke {
    Ref<Component> target;
    const Component* targetRaw;
    const MethodInfo* method;
    double due;
    double repeat;  // 0: once
    uint64_t order;
    bool dead;
  };

  bool Ready(const Routine& r) const;
  void Resume(size_t index);
  void Kill(Routine& r);
  void Sweep();
  Routine* Find(CoroutineId id);
  const Routine* Find(CoroutineId id) const;

  const TimeState& time_;
  std::vector<Routine> routines_;
  std::vector<PendingInvoke> invokes_;
  CoroutineId nextId_ = 1;
  uint64_t nextInvokeOrder_ = 1;
  CoroutineId running_ = 0;
  bool needsSweep_ = false;
};

}  // namespace hb
