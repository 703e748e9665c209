/*
 * Plays one clip at a time on an object and its children. Play picks a clip, binds its tracks to
 * live objects and fields, and applies the first pose; each Update then moves the time on, applies
 * the pose and fires the events passed on the way. Applying a pose or firing an event can run
 * other code that calls Play or Stop, so both raise serial_, and the methods that call out compare
 * it afterwards and leave if it changed.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/ArgCoercion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeInfo.h"

namespace hb {

using Target = AnimationTrack::Target;

namespace {
// Frame times summed in floats land a hair short of the end; that is the end.
constexpr float kEndSlack = 1e-5f;
}  // namespace

// Where one track writes to, looked up once per Play so that sampling need not search the
// hierarchy. The field pointer stays null for transform, rect and active tracks and for the
// enabled switch; a track whose ok is false is skipped while the rest still play.
struct Animation::Binding {
  Ref<GameObject> object;
  Ref<Component> component;
  const FieldInfo* field = nullptr;
  bool enabledSwitch = false;  // "Type.enabled": the component's own switch
  Json scratch;                // the field value, reused so sampling does not allocate
  bool ok = false;
};

Animation::Animation() = default;
Animation::~Animation() = default;

// An empty name means the first clip, and among clips sharing a name the first wins; -1 means
// none.
int Animation::IndexOf(std::string_view name) const {
  if (name.empty()) return clips.empty() ? -1 : 0;
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// Remembers the full text of each message, so a fault met on every frame is logged once per
// component.
void Animation::ReportOnce(const std::string& what) {
  if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
  reported_.push_back(what);
  Log::Error("Animation on " + ObjectPath(gameObject()) + ": " + what);
}

AnimationClip* Animation::clip(std::string_view name) {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &clips[static_cast<size_t>(i)];
}

void Animation::SetSpeed(std::string_view name, float speed) {
  // An infinite or NaN speed would spoil the play time for good, so it becomes 0, which holds the
  // clip still.
  if (AnimationClip* c = clip(name)) c->speed = std::isfinite(speed) ? speed : 0;
  else ReportOnce("no clip named '" + std::string(name) + "'");
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && (name.empty() || clips[static_cast<size_t>(playing_)].name == name);
}

void Animation::Play(const std::string& name) {
  int i = IndexOf(name);
  if (i < 0) {
    // An empty name fails only when there are no clips at all, which is not worth a report:
    // playAutomatically may be on with nothing to play.
    if (!name.empty()) ReportOnce("no clip named '" + name + "'");
    return;
  }
  // Asking for the clip that is already playing does not restart it; call Stop first for that.
  if (i == playing_) return;
  ++serial_;
  const AnimationClip& c = clips[static_cast<size_t>(i)];
  playing_ = i;
  // Reversed clips begin at their end and run towards 0.
  time_ = c.speed < 0 ? c.length : 0;
  // Makes the first step include events placed exactly at the starting time, which would otherwise
  // count as already passed.
  fresh_ = true;
  Bind(i);
  Apply(i, time_);  // the first pose shows at once, even while time is frozen
}

void Animation::Stop() {
  ++serial_;
  playing_ = -1;
  time_ = 0;
  fresh_ = false;
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

// Enabling again therefore starts from the beginning, not from where the clip was.
void Animation::OnDisable() { Stop(); }

void Animation::Update() {
  if (playing_ < 0) return;
  Step(updateMode == AnimationUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// Moves the play time by dt times the clip's speed. Looping clips wrap, and other clips stop at
// whichever end they reach. A looping clip of zero length takes the second path, since wrapping it
// would never finish.
void Animation::Step(float dt) {
  if (playing_ < 0) return;
  if (static_cast<size_t>(playing_) >= clips.size() || static_cast<size_t>(playing_) >= bindings_.size()) {
    Stop();  // the clips were replaced under it
    return;
  }
  int ci = playing_;
  const AnimationClip& c = clips[static_cast<size_t>(ci)];
  const uint64_t serial = serial_;
  const float len = c.length;
  const float move = dt * c.speed;
  bool includeFrom = fresh_;
  fresh_ = false;
  float from = time_;
  float to = from + move;
  bool ended = false;

  if (c.wrapMode == AnimationWrapMode::Loop && len > 0) {
    // A long frame fires one lap of events at most.
    if (move > len) from = std::fmod(from, len), to = from + std::fmod(move, len) + len;
    // With length 2, time 0.5 and a move of -5, the target becomes 0.5 - 1 - 2 = -2.5, which wraps
    // to 1.5, the same place as the full move but with fewer laps of events.
    if (move < -len) from = std::fmod(from, len), to = from - std::fmod(-move, len) - len;
    // Each pass fires the events up to the edge and carries on from the other side. With length 2,
    // going from 1.5 to 2.5 fires 1.5 to 2 here, then leaves 0 to 0.5 for the call below, with an
    // event at 0 included.
    while (to > len || to < 0) {
      bool forward = to > len;
      time_ = forward ? len : 0;
      Fire(ci, from, time_, includeFrom);
      if (serial != serial_) return;
      from = forward ? 0 : len;
      to += forward ? -len : len;
      includeFrom = true;
    }
  } else if (move >= 0 && to >= len - kEndSlack) {
    to = len;
    ended = true;
  } else if (move < 0 && to <= kEndSlack) {
    to = 0;
    ended = true;
  }
  time_ = to;
  // The pose is set before the last stretch of events, so their receivers see the object where the
  // clip has put it.
  Apply(ci, to);
  if (serial != serial_) return;
  Fire(ci, from, to, includeFrom);
  if (serial != serial_) return;
  if (ended) {
    // Nothing is applied after this, so the object keeps its final pose; with no clip marked as
    // playing, Play can start the same one again.
    playing_ = -1;
    time_ = 0;
  }
}

void Animation::Fire(int ci, float from, float to, bool includeFrom) {
  const AnimationClip& c = clips[static_cast<size_t>(ci)];
  if (c.events.empty()) return;
  const uint64_t serial = serial_;
  // The start of a stretch belongs to the step before it and the end to this one. An event at 1.0
  // fires when moving from 0.5 to 1.0, and not again from 1.0 to 1.5.
  auto due = [&](float t) {
    if (t == from) return includeFrom;
    return from <= to ? (t > from && t <= to) : (t < from && t >= to);
  };
  auto call = [&](const AnimationEvent& e) {
    GameObject* go = gameObject();
    const MethodInfo* receiver = nullptr;
    // The first component with the method decides which argument type the event's value is
    // converted to.
    for (auto& comp : go->components())
      if ((receiver = comp->type().FindMethod(e.method))) break;
    if (!receiver) {
      ReportOnce("event '" + e.method + "' of clip '" + c.name + "' has no receiver");
      return;
    }
    // Converted for the first receiver's operation, the same way scene wiring converts it.
    MethodArg arg;
    std::string err;
    static const Json kNoArg;
    if (!CoerceArg(e.arg ? *e.arg : kNoArg, *receiver, arg, err)) {
      ReportOnce("event '" + e.method + "' of clip '" + c.name + "': " + err);
      return;
    }
    go->SendMessage(e.method, arg);
  };
  // Events are sorted by time; backwards they fire in reverse order.
  size_t n = c.events.size();
  for (size_t k = 0; k < n; ++k) {
    const AnimationEvent& e = from <= to ? c.events[k] : c.events[n - 1 - k];
    if (!due(e.time)) continue;
    call(e);
    // A receiver may have stopped or changed the clip, or switched the object off; the remaining
    // events are then dropped.
    if (serial != serial_ || !gameObject()->activeInHierarchy()) return;
  }
}

// Runs at every Play, so children or components added since the last one are found. The bindings
// keep the order of the clip's tracks, which lets Apply pair them by index.
void Animation::Bind(int ci) {
  if (bindings_.size() < clips.size()) bindings_.resize(clips.size());
  const AnimationClip& c = clips[static_cast<size_t>(ci)];
  std::vector<Binding>& bs = bindings_[static_cast<size_t>(ci)];
  bs.resize(c.tracks.size());
  for (size_t i = 0; i < c.tracks.size(); ++i) {
    const AnimationTrack& t = c.tracks[i];
    Binding& b = bs[i];
    b = Binding{};
    Transform* tr = t.path.empty() ? transform() : transform()->Find(t.path);
    if (!tr) {
      ReportOnce("clip '" + c.name + "' animates '" + t.path + "', which is not there");
      continue;
    }
    b.object = tr->gameObject();
    if (t.target != Target::kField) {
      b.ok = true;
      continue;
    }
    // "Type.field" limits the search to components of that type or one derived from it; a name
    // without a dot takes the first component that has the field.
    size_t dot = t.property.find('.');
    std::string fieldName = dot == std::string::npos ? t.property : t.property.substr(dot + 1);
    for (auto& comp : tr->gameObject()->components()) {
      bool typeFits = dot == std::string::npos || comp->type().IsA(std::string_view(t.property).substr(0, dot));
      if (!typeFits) continue;
      if (const FieldInfo* f = comp->type().FindField(fieldName)) {
        b.component = comp.get();
        b.field = f;
        break;
      }
      // Every component has its switch, though it is no registered field.
      if (fieldName == "enabled" && dot != std::string::npos && t.stepped) {
        b.component = comp.get();
        b.enabledSwitch = true;
        break;
      }
    }
    if (!b.field && !b.enabledSwitch) {
      ReportOnce("clip '" + c.name + "' animates '" + t.property + "', which '" + (t.path.empty() ? "." : t.path) +
                 "' does not have");
      continue;
    }
    // Gives the scratch value its final shape: a bool, a number, or an array of t.width numbers.
    // ApplyTrack writes array elements by index, so they must exist already.
    if (t.stepped) b.scratch = false;
    else if (t.width == 1) b.scratch = 0.0;
    else {
      b.scratch = Json::array();
      for (int k = 0; k < t.width; ++k) b.scratch.push_back(0.0);
    }
    b.ok = true;
  }
}

// Writes one sampled value to its target. On and off values count as on from 0.5 upwards. A target
// that has gone since binding returns false without a report.
bool Animation::ApplyTrack(const AnimationTrack& t, Binding& b, const Vector4& v) {
  GameObject* go = b.object.get();
  if (!go) return false;
  switch (t.target) {
    case Target::kLocalPosition: go->transform()->SetLocalPosition(Vector3(v)); return true;
    case Target::kLocalEulerAngles: go->transform()->SetLocalEulerAngles(Vector3(v)); return true;
    case Target::kLocalScale: go->transform()->SetLocalScale(Vector3(v)); return true;
    case Target::kAnchoredPosition: go->EnsureRect().anchoredPosition = Vector2(v); return true;
    case Target::kSizeDelta: go->EnsureRect().sizeDelta = Vector2(v); return true;
    case Target::kActive:
      // Set only on a change, so that holding the same value does not switch the object again on
      // every frame.
      if (go->activeSelf() != (v.x >= 0.5f)) go->SetActive(v.x >= 0.5f);
      return true;
    case Target::kField: break;
  }
  Component* comp = b.component.get();
  if (!comp) return false;
  if (b.enabledSwitch) {
    if (comp->enabled() != (v.x >= 0.5f)) comp->SetEnabled(v.x >= 0.5f);
    return true;
  }
  if (t.stepped) b.scratch = v.x >= 0.5f;
  else if (t.width == 1) b.scratch = v.x;
  else
    for (int i = 0; i < t.width; ++i) b.scratch[static_cast<size_t>(i)] = v[i];
  LoadContext ctx;
  if (b.field->load(comp, b.scratch, ctx, fieldError_)) return true;
  // Whole-number fields take the nearest whole number.
  if (!t.stepped) {
    // A field that refuses 2.6 is offered 3 instead; stepped tracks carry a bool, so rounding does
    // not apply to them.
    if (t.width == 1) b.scratch = std::round(v.x);
    else
      for (int i = 0; i < t.width; ++i) b.scratch[static_cast<size_t>(i)] = std::round(v[i]);
    if (b.field->load(comp, b.scratch, ctx, fieldError_)) return true;
  }
  ReportOnce("cannot set '" + t.property + "': " + fieldError_);
  // Turns the track off until the next Play binds it afresh, rather than failing again on every
  // frame.
  b.ok = false;
  return false;
}

// Samples the tracks in order, so when two write to the same target the later one wins.
void Animation::Apply(int ci, float time) {
  const AnimationClip& c = clips[static_cast<size_t>(ci)];
  std::vector<Binding>& bs = bindings_[static_cast<size_t>(ci)];
  const uint64_t serial = serial_;
  for (size_t i = 0; i < c.tracks.size() && i < bs.size(); ++i) {
    if (!bs[i].ok) continue;
    ApplyTrack(c.tracks[i], bs[i], c.tracks[i].Sample(time));
    if (serial != serial_) return;  // the track switched this object off
  }
}

HB_REGISTER(Animation) {
  t.Field("clips", &Animation::clips)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("updateMode", &Animation::updateMode);
  t.Method("Play", &Animation::Play).Method("Stop", &Animation::Stop);
}

}  // namespace hb
