/*
 * Turns JSON clip records into AnimationClip values and back, and samples a track at a given time.
 * Loading walks the record's keys, hands each track and event to its own reader, then sorts the
 * events and works out the length if none was given. The track and event readers return false with
 * a message in err, and the clip loader puts the list name and index in front, so the final text
 * leads to the bad value. Sample relies on what loading sets up: times in ascending order, with
 * values parallel to them.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/core/Enum.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace hb {

namespace {

using Target = AnimationTrack::Target;

// A property name with a fixed target and the count of numbers each of its keys must hold. A name
// that is not in the table stays kField and takes its width from its keys.
struct Named {
  const char* name;
  Target target;
  int width;
};
constexpr Named kBuiltIn[] = {
    {"localPosition", Target::kLocalPosition, 3}, {"localEulerAngles", Target::kLocalEulerAngles, 3},
    {"localScale", Target::kLocalScale, 3},       {"anchoredPosition", Target::kAnchoredPosition, 2},
    {"sizeDelta", Target::kSizeDelta, 2},         {"active", Target::kActive, 1},
};

// Takes msg by value, so a caller can build it from the current err: the new text is complete
// before err is overwritten.
bool Fail(std::string& err, std::string msg) {
  err = std::move(msg);
  return false;
}

// out is written before the range check, so it can hold a rejected number when this returns false.
bool FiniteTime(const Json& v, float& out) {
  if (!v.is_number()) return false;
  out = v.get<float>();
  return std::isfinite(out) && out >= 0;
}

// One key value: a number, true/false, or an array of 2 to 4 numbers.
bool ReadValue(const Json& v, Vector4& out, int& width, bool& stepped, std::string& err) {
  // Components beyond width stay 0: the key value [1, 2] gives (1, 2, 0, 0) with width 2.
  out = Vector4(0);
  if (v.is_boolean()) {
    width = 1;
    stepped = true;
    out.x = v.get<bool>() ? 1.0f : 0.0f;
    return true;
  }
  if (v.is_number()) {
    width = 1;
    stepped = false;
    out.x = v.get<float>();
    return std::isfinite(out.x) || Fail(err, "a key value is not a finite number");
  }
  if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
    width = static_cast<int>(v.size());
    stepped = false;
    for (int i = 0; i < width; ++i) {
      const Json& e = v[static_cast<size_t>(i)];
      if (!e.is_number() || !std::isfinite(e.get<float>())) return Fail(err, "a key value holds something other than finite numbers");
      out[i] = e.get<float>();
    }
    return true;
  }
  return Fail(err, "a key value must be a number, true/false or 2 to 4 numbers, got " + DescribeJson(v));
}

bool LoadTrack(const Json& v, AnimationTrack& t, std::string& err) {
  if (!v.is_object()) return Fail(err, "expected a track record, got " + DescribeJson(v));
  // Unknown keys are refused, so a misspelt one is reported instead of being silently dropped.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "path" && it.key() != "property" && it.key() != "keys")
      return Fail(err, "unknown track key '" + it.key() + "'");
  auto path = v.find("path");
  if (path != v.end() && !path->is_string()) return Fail(err, "path: expected a text");
  t.path = path == v.end() ? "" : path->get<std::string>();
  auto prop = v.find("property");
  if (prop == v.end() || !prop->is_string() || prop->get_ref<const std::string&>().empty())
    return Fail(err, "a track needs a \"property\"");
  t.property = prop->get<std::string>();
  t.target = Target::kField;
  // 0 means no fixed width, which switches off the width check below for component fields.
  int expectWidth = 0;
  for (const Named& n : kBuiltIn)
    if (t.property == n.name) t.target = n.target, expectWidth = n.width;

  auto keys = v.find("keys");
  if (keys == v.end() || !keys->is_array() || keys->empty()) return Fail(err, t.property + ": a track needs at least one key");
  std::vector<std::pair<float, Vector4>> read;
  for (size_t i = 0; i < keys->size(); ++i) {
    const Json& k = (*keys)[i];
    float time = 0;
    if (!k.is_array() || k.size() != 2 || !FiniteTime(k[0], time))
      return Fail(err, t.property + ": key " + std::to_string(i) + " must be [time >= 0, value]");
    Vector4 value;
    int width = 0;
    bool stepped = false;
    if (!ReadValue(k[1], value, width, stepped, err)) return Fail(err, t.property + ": key " + std::to_string(i) + ": " + err);
    // The first key settles the kind for the whole track. Mixing true and 1 fails on the next line
    // although both have width 1, because stepped differs.
    if (i == 0) t.width = width, t.stepped = stepped;
    if (width != t.width || stepped != t.stepped) return Fail(err, t.property + ": every key needs the same kind of value");
    read.emplace_back(time, value);
  }
  if (expectWidth && t.width != expectWidth)
    return Fail(err, t.property + ": expected " + (expectWidth == 1 ? std::string("true/false") : std::to_string(expectWidth) + " numbers") + " per key");
  // A plain number also has width 1 and so passes the width check; this is what refuses [0, 1] as
  // a key for "active".
  if (t.target == Target::kActive && !t.stepped) return Fail(err, "active: keys must be true or false");
  // Keys may be listed in any order. The sort is stable, so keys with equal times keep their
  // listed order, which decides the value Sample returns at such a time.
  std::stable_sort(read.begin(), read.end(), [](auto& a, auto& b) { return a.first < b.first; });
  t.times.clear();
  t.values.clear();
  for (auto& [time, value] : read) t.times.push_back(time), t.values.push_back(value);
  return true;
}

bool LoadEvent(const Json& v, AnimationEvent& e, std::string& err) {
  if (!v.is_object()) return Fail(err, "expected an event record, got " + DescribeJson(v));
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "time" && it.key() != "method" && it.key() != "arg") return Fail(err, "unknown event key '" + it.key() + "'");
  auto time = v.find("time");
  if (time == v.end() || !FiniteTime(*time, e.time)) return Fail(err, "an event needs a \"time\" >= 0");
  auto method = v.find("method");
  if (method == v.end() || !method->is_string() || method->get_ref<const std::string&>().empty())
    return Fail(err, "an event needs a \"method\"");
  e.method = method->get<std::string>();
  auto arg = v.find("arg");
  e.arg.reset();
  // An explicit null counts as no argument, the same as leaving the key out.
  if (arg == v.end() || arg->is_null()) return true;
  if (!arg->is_boolean() && !arg->is_number() && !arg->is_string())
    return Fail(err, e.method + ": an event argument is a boolean, number or text");
  // Copies of the event share this one immutable value instead of copying the JSON.
  e.arg = std::make_shared<const Json>(*arg);
  return true;
}

// The reverse of ReadValue: stepped values go back to true/false, split at 0.5, and width decides
// between a bare number and an array.
Json ValueJson(const AnimationTrack& t, const Vector4& v) {
  if (t.stepped) return v.x >= 0.5f;
  if (t.width == 1) return v.x;
  Json a = Json::array();
  for (int i = 0; i < t.width; ++i) a.push_back(v[i]);
  return a;
}

}  // namespace

Vector4 AnimationTrack::Sample(float time) const {
  if (times.empty()) return Vector4(0);
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values.back();
  // The two returns above leave only times strictly between the first and last key, so hi is at
  // least 1 and a valid index. With times 0, 1, 3 and time 2, hi is 2 and lo is 1, so f is (2 - 1)
  // / (3 - 1) = 0.5, halfway between the two values. Where inner keys share a time, upper_bound
  // passes them all and the last one listed applies.
  size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  size_t lo = hi - 1;
  if (stepped) return values[lo];
  float span = times[hi] - times[lo];
  float f = span > 0 ? (time - times[lo]) / span : 1.0f;
  return values[lo] + (values[hi] - values[lo]) * f;
}

bool FieldCodec<AnimationClip>::Load(const Json& v, AnimationClip& out, LoadContext& ctx, std::string& err) {
  if (!v.is_object()) return Fail(err, "expected a clip record, got " + DescribeJson(v));
  // Starts from defaults, so keys absent from the record don't keep values from an earlier load.
  out = AnimationClip{};
  bool haveLength = false;
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& val = it.value();
    if (k == "name") {
      if (!val.is_string()) return Fail(err, "name: expected a text");
      out.name = val.get<std::string>();
    } else if (k == "length") {
      if (!FiniteTime(val, out.length)) return Fail(err, "length: expected a number >= 0");
      haveLength = true;
    } else if (k == "speed") {
      if (!val.is_number() || !std::isfinite(val.get<float>())) return Fail(err, "speed: expected a number");
      out.speed = val.get<float>();
    } else if (k == "wrapMode") {
      if (!FieldCodec<AnimationWrapMode>::Load(val, out.wrapMode, ctx, err)) return Fail(err, "wrapMode: " + err);
    } else if (k == "tracks" || k == "events") {
      if (!val.is_array()) return Fail(err, k + ": expected an array");
      for (size_t i = 0; i < val.size(); ++i) {
        bool ok = k == "tracks" ? LoadTrack(val[i], out.tracks.emplace_back(), err)
                                : LoadEvent(val[i], out.events.emplace_back(), err);
        // Adds the outer position to the inner message, for example "tracks[0]: localPosition: key
        // 2 must be [time >= 0, value]".
        if (!ok) return Fail(err, k + "[" + std::to_string(i) + "]: " + err);
      }
    } else {
      return Fail(err, "unknown clip key '" + k + "'");
    }
  }
  if (out.name.empty()) return Fail(err, "a clip needs a \"name\"");
  // Establishes the time order that AnimationEvent lists promise; events at the same time keep
  // their listed order. The length fallback below also depends on it, since it takes the last
  // event as the latest.
  std::stable_sort(out.events.begin(), out.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  // A given length is kept as it is, even when keys or events lie beyond it. Otherwise the latest
  // time wins: tracks ending at 0.5 and 1.2 with a last event at 2 give 2. Calling back() on times
  // relies on LoadTrack refusing a track without keys.
  if (!haveLength) {
    for (const AnimationTrack& t : out.tracks) out.length = std::max(out.length, t.times.back());
    if (!out.events.empty()) out.length = std::max(out.length, out.events.back().time);
  }
  return true;
}

// length is written even when it was derived, so after a reload it counts as given and no longer
// follows the keys.
void FieldCodec<AnimationClip>::Save(const AnimationClip& c, Json& out) {
  Json o = {{"name", c.name}, {"length", c.length}, {"speed", c.speed}, {"wrapMode", EnumName(c.wrapMode)}};
  Json tracks = Json::array();
  for (const AnimationTrack& t : c.tracks) {
    Json keys = Json::array();
    for (size_t i = 0; i < t.times.size(); ++i) keys.push_back(Json::array({t.times[i], ValueJson(t, t.values[i])}));
    tracks.push_back({{"path", t.path}, {"property", t.property}, {"keys", std::move(keys)}});
  }
  Json events = Json::array();
  for (const AnimationEvent& e : c.events) {
    Json ev = {{"time", e.time}, {"method", e.method}};
    if (e.arg) ev["arg"] = *e.arg;
    events.push_back(std::move(ev));
  }
  o["tracks"] = std::move(tracks);
  o["events"] = std::move(events);
  out = std::move(o);
}

}  // namespace hb
