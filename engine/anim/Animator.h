// Named parameters that drive a character's animation: bools, whole
// numbers, numbers and triggers, declared in the scene. Game code sets and
// reads them by name; a name that was not declared, or a value of the wrong
// kind, is reported once and otherwise ignored. There is no state machine:
// whoever draws the character reads the values (and consumes triggers).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorParameter.h"
#include "engine/core/Reflection.h"

namespace hb {

class Animator : public Component {
  HB_COMPONENT(Animator)
 public:
  AnimatorParameters parameters;
  float speed = 1;

  ~Animator() override;

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // True once per SetTrigger: the reader takes the trigger.
  bool ConsumeTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Per-frame callers look a parameter up once: its index, or -1.
  int ParameterIndex(std::string_view name) const;
  // By index; an index that names no float parameter is ignored.
  void SetFloat(int index, float value);

  // Bumped on every change (through these calls or a document), so a
  // renderer or a per-frame writer can tell when to look again.
  uint64_t revision() const { return revision_; }
  // For code that changed `parameters` itself.
  void MarkChanged() { Changed(); }

  // One per-frame writer may be told of changes instead of reading
  // revision() every frame, so a crowd's writers leave their animators
  // alone while nothing else writes. `*changed` turns true on every change
  // and when the animator goes; false when another writer holds the place.
  bool Watch(bool* changed);
  void Unwatch(const bool* changed);

 private:
  void Changed() {
    ++revision_;
    if (watcher_) *watcher_ = true;
  }
  AnimatorParameter* Find(std::string_view name, AnimatorParameterType type);
  void ReportOnce(const std::string& what);
  std::vector<std::string> reported_;
  uint64_t revision_ = 0;
  bool* watcher_ = nullptr;
};

}  // namespace hb
