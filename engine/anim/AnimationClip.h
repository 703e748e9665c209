// One clip of an Animation: keyframe tracks on the object and its children,
// and events that call operations on the object at set times.
//
//   { "name": "Open", "length": 1, "wrapMode": "Once", "speed": 1,
//     "tracks": [ { "path": "Lid", "property": "localEulerAngles",
//                   "keys": [[0, [0, 0, 0]], [1, [-90, 0, 0]]] } ],
//     "events": [ { "time": 1, "method": "OnOpened", "arg": 1 } ] }
//
// `path` is a child path from the animated object ("" = the object itself).
// `property` is one of
//   localPosition, localEulerAngles, localScale   3 numbers, on the transform
//   anchoredPosition, sizeDelta                   2 numbers, on the rect transform
//   active                                        true/false, the object's own switch
//   Type.field                                    a registered field of a component
//                                                 of that type ("Image.fillAmount",
//                                                 "Image.color"); "Type.enabled" with
//                                                 true/false keys switches the component
//   field                                         the same, on the first component
//                                                 that has the field
// Numbers and vectors are interpolated linearly between keys; true/false
// values step. Before the first key the first value holds, after the last
// the last. `length` defaults to the time of the last key or event.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Fwd.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace hb {

enum class AnimationWrapMode { Once, Loop };
HB_ENUM_NAMES(AnimationWrapMode, Once, Loop)

struct AnimationTrack {
  enum class Target : uint8_t { kLocalPosition, kLocalEulerAngles, kLocalScale, kAnchoredPosition, kSizeDelta, kActive, kField };

  std::string path;
  std::string property;
  Target target = Target::kField;
  int width = 1;        // numbers per value, 1..4
  bool stepped = false;  // true/false values
  std::vector<float> times;
  std::vector<Vector4> values;

  // Value at `time` (keys are sorted by time).
  Vector4 Sample(float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  std::shared_ptr<const Json> arg;  // none when the operation takes none
};

struct AnimationClip {
  std::string name;
  float length = 0;
  float speed = 1;  // −1 plays backwards, from the end to the first key
  AnimationWrapMode wrapMode = AnimationWrapMode::Once;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time
};

template <>
struct FieldCodec<AnimationClip> {
  static bool Load(const Json& v, AnimationClip& out, LoadContext& ctx, std::string& err);
  static void Save(const AnimationClip& c, Json& out);
};

}  // namespace hb
