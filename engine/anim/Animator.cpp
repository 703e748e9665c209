/*
 * Stores an Animator's named parameters, loads and saves them as a JSON object, and gives typed
 * access by name. The typed calls go through Find, which checks name and kind and reports a
 * mismatch once. Setters that alter a value call Changed, which bumps the revision and raises the
 * watcher's flag, so readers can skip work while nothing moves. Triggers share boolValue with
 * bools: SetTrigger raises it and ConsumeTrigger takes it down again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace hb {

bool FieldCodec<AnimatorParameters>::Load(const Json& v, AnimatorParameters& out, LoadContext&, std::string& err) {
  if (!v.is_object()) {
    err = "expected an object of parameter name to initial value, got " + DescribeJson(v);
    return false;
  }
  out.clear();
  for (auto it = v.begin(); it != v.end(); ++it) {
    AnimatorParameter p;
    p.name = it.key();
    const Json& val = it.value();
    if (val.is_boolean()) {
      p.type = AnimatorParameterType::Bool;
      p.boolValue = val.get<bool>();
    } else if (val.is_number_integer()) {
      p.type = AnimatorParameterType::Int;
      long long i = val.get<long long>();
      // Out-of-range whole numbers are pinned to the int limits, so 3000000000 becomes 2147483647.
      p.intValue = static_cast<int>(std::clamp<long long>(i, INT32_MIN, INT32_MAX));
    } else if (val.is_number_float() && std::isfinite(val.get<double>())) {
      p.type = AnimatorParameterType::Float;
      p.floatValue = val.get<float>();
    } else if (val.is_string() && val.get_ref<const std::string&>() == "trigger") {
      p.type = AnimatorParameterType::Trigger;
    } else {
      err = "'" + p.name + "': expected true/false, a number or \"trigger\", got " + DescribeJson(val);
      return false;
    }
    out.push_back(std::move(p));
  }
  return true;
}

void FieldCodec<AnimatorParameters>::Save(const AnimatorParameters& ps, Json& out) {
  Json o = Json::object();
  for (const AnimatorParameter& p : ps) {
    switch (p.type) {
      case AnimatorParameterType::Bool: o[p.name] = p.boolValue; break;
      case AnimatorParameterType::Int: o[p.name] = p.intValue; break;
      case AnimatorParameterType::Float: o[p.name] = p.floatValue; break;
      // Only the declaration is saved; whether the trigger is currently set is not.
      case AnimatorParameterType::Trigger: o[p.name] = "trigger"; break;
    }
  }
  out = std::move(o);
}

// The whole message is the key, so each distinct mistake is logged once per Animator, even when
// the call repeats every frame.
void Animator::ReportOnce(const std::string& what) {
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  Log::Warning("Animator on " + ObjectPath(gameObject()) + ": " + what);
}

// The first parameter with this name decides; a wrong kind ends the search. The pointer refers
// into parameters, so it must not be kept across a change to that list.
AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
  for (AnimatorParameter& p : parameters) {
    if (p.name != name) continue;
    if (p.type == type) return &p;
    ReportOnce("parameter '" + p.name + "' is a " + EnumName(p.type) + ", not a " + EnumName(type));
    return nullptr;
  }
  ReportOnce("parameter '" + std::string(name) + "' does not exist");
  return nullptr;
}

Animator::~Animator() {
  // Tells the watcher that the animator is going, so it looks again instead of waiting for a
  // change that can't come.
  if (watcher_) *watcher_ = true;
}

bool Animator::Watch(bool* changed) {
  // Asking again with the flag already held succeeds; only a different flag is turned away.
  if (watcher_ && watcher_ != changed) return false;
  watcher_ = changed;
  return true;
}

void Animator::Unwatch(const bool* changed) {
  // Only the holder's own flag clears the place, so a writer that was refused can't remove another
  // one.
  if (watcher_ == changed) watcher_ = nullptr;
}

// Asks without reporting, unlike the getters, so it suits parameters that may be absent.
bool Animator::HasParameter(std::string_view name) const {
  return std::any_of(parameters.begin(), parameters.end(), [&](const AnimatorParameter& p) { return p.name == name; });
}

void Animator::SetBool(std::string_view name, bool value) {
  // Writing the value already held is not a change, so setting it every frame leaves the revision
  // alone.
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Bool); p && p->boolValue != value) {
    p->boolValue = value;
    Changed();
  }
}

bool Animator::GetBool(std::string_view name) {
  AnimatorParameter* p = Find(name, AnimatorParameterType::Bool);
  return p && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
  // NaN never equals itself, so once stored it would count as a change on every call.
  if (!std::isfinite(value)) value = 0;
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Float); p && p->floatValue != value) {
    p->floatValue = value;
    Changed();
  }
}

int Animator::ParameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetFloat(int index, float value) {
  // Covers the -1 that ParameterIndex gives for an unknown name. An index holds only while the
  // order of parameters stays the same.
  if (index < 0 || static_cast<size_t>(index) >= parameters.size()) return;
  AnimatorParameter& p = parameters[static_cast<size_t>(index)];
  // Find fails on the kind in the by-name call, so the mismatch is logged and nothing is written.
  if (p.type != AnimatorParameterType::Float) return SetFloat(std::string_view(p.name), value);  // reports it
  if (!std::isfinite(value)) value = 0;
  if (p.floatValue != value) {
    p.floatValue = value;
    Changed();
  }
}

float Animator::GetFloat(std::string_view name) {
  AnimatorParameter* p = Find(name, AnimatorParameterType::Float);
  return p ? p->floatValue : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Int); p && p->intValue != value) {
    p->intValue = value;
    Changed();
  }
}

int Animator::GetInteger(std::string_view name) {
  AnimatorParameter* p = Find(name, AnimatorParameterType::Int);
  return p ? p->intValue : 0;
}

void Animator::SetTrigger(const std::string& name) {
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger)) {
    // Setting a trigger that is already set still counts as a change, but the calls don't add up:
    // two sets before a read give one successful ConsumeTrigger.
    p->boolValue = true;
    Changed();
  }
}

void Animator::ResetTrigger(const std::string& name) {
  if (AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger); p && p->boolValue) {
    p->boolValue = false;
    Changed();
  }
}

// Looks without taking, so a later ConsumeTrigger still succeeds.
bool Animator::IsTriggerSet(std::string_view name) {
  AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger);
  return p && p->boolValue;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  AnimatorParameter* p = Find(name, AnimatorParameterType::Trigger);
  if (!p || !p->boolValue) return false;
  p->boolValue = false;
  // Taking a trigger is a change too, so a watcher is also woken by the reader's own call.
  Changed();
  return true;
}

HB_REGISTER(Animator) {
  // Written from a document (a scene, a scenario) it counts as a change too.
  t.Property(
       "parameters",
       [](Animator& a, const Json& v, LoadContext& ctx, std::string& err) {
         if (!FieldCodec<AnimatorParameters>::Load(v, a.parameters, ctx, err)) return false;
         // Load fills parameters directly and bypasses the setters, so the revision has to be
         // bumped here.
         a.MarkChanged();
         return true;
       },
       [](const Animator& a) {
         Json out;
         FieldCodec<AnimatorParameters>::Save(a.parameters, out);
         return out;
       })
      .Field("speed", &Animator::speed);
  // Registers the two trigger calls as methods under these names; both take the trigger's name as
  // their one argument.
  t.Method("SetTrigger", &Animator::SetTrigger).Method("ResetTrigger", &Animator::ResetTrigger);
}

}  // namespace hb
