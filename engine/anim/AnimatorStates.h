// Which clips of a skinned model an Animator's parameters choose: a short
// list of states, the first whose conditions hold plays, crossfading from
// the last one. A state plays one clip, or blends locomotion clips by the
// character's ground speed so that the feet keep pace with the ground.
//
//   { "fade": 0.25,
//     "states": [
//       { "name": "Dead",   "when": { "Dead": "trigger" }, "clip": "Die", "loop": false, "hold": true },
//       { "name": "Attack", "when": { "Attack": true }, "clip": "Kick", "loop": false, "fade": 0.1 },
//       { "name": "Move",   "blend": { "Idle": 0, "Walk": 1.6, "Gallop": 9 } } ],
//     "footfalls": { "Walk": [0.1, 0.35, 0.6, 0.85] } }
//
// `when`: every entry must hold. true/false and whole numbers compare equal;
// { "above": x } / { "below": x } compare a number; "trigger" holds while the
// trigger is set, and entering the state takes it. A parameter is read from
// the nearest Animator, up from the model, that declares it. A state without
// `when` always holds (put it last).
// `blend`: clip → the ground speed (units per second) it covers at its own
// pace; between two, both play in step, weighted by where the speed falls;
// past the last, the last plays faster.
// A clip that does not loop holds its last pose while its state lasts; a
// trigger's state ends with its clip unless `hold`.
// `footfalls`: per clip, where in its cycle (0..1) a foot lands; they add to
// footfall times the model file gives.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace hb {

class Animator;

class AnimatorStates : public Asset {
 public:
  struct Condition {
    enum class Op : uint8_t { kEquals, kAbove, kBelow, kTrigger };
    std::string parameter;
    Op op = Op::kEquals;
    float value = 0;
  };
  struct Motion {
    std::string clip;
    float groundSpeed = 0;
  };
  struct State {
    std::string name;
    std::vector<Condition> when;
    std::vector<Motion> motions;  // one clip, or a blend sorted by ground speed
    bool loop = true;
    bool hold = false;
    float fade = -1;  // below 0: the description's
    float speed = 1;
  };
  float fade = 0.25f;
  std::vector<State> states;
  std::vector<std::pair<std::string, std::vector<float>>> footfalls;  // clip → cycle fractions

  static std::shared_ptr<AnimatorStates> FromJson(const Json& doc, std::string& error);
};

// Reads the parameters the conditions name. The renderer gives it the
// animators it may read, nearest first.
class AnimatorParameterSource {
 public:
  virtual ~AnimatorParameterSource() = default;
  // The animator that declares `name`, and its index there; null when none does.
  virtual Animator* Resolve(const std::string& name, int& index) = 0;
};

// Runs one model's states: picks the state, advances the clips and the
// crossfade, and says where feet landed. Poses are only built on request
// (Pose), so a host that draws nothing never samples a joint.
class AnimatorStatePlayer {
 public:
  // Clip names resolve against `clips` (kept by the caller, unchanged while bound).
  void Bind(std::shared_ptr<const AnimatorStates> states, std::span<const SkeletalClip> clips);
  // `dt` seconds of game time; `groundSpeed` in units per second. Returns
  // how many feet landed during the step.
  int Advance(float dt, float groundSpeed, AnimatorParameterSource& params);
  // Local joint poses now; `scratch` holds two poses' worth (2 × joints).
  void Pose(const Skeleton& skeleton, std::span<JointPose> out, std::span<JointPose> scratch) const;

  int state() const { return current_.state; }  // −1 before the first Advance
  const std::string& stateName() const;
  float fadeProgress() const { return fadeLength_ > 0 ? fade_ / fadeLength_ : 1.0f; }
  // The heaviest clip of the current state and how far through its cycle it is.
  int dominantClip() const;
  float phase() const { return current_.phase; }

 private:
  struct Bound {
    std::vector<int> clips;  // per motion, index into clips_ (−1 when missing)
    struct Param {
      Ref<Animator> animator;  // resolved at the first Advance
      int index = -1;
      bool resolved = false;
    };
    std::vector<Param> params;  // per condition
  };
  struct Playing {
    int state = -1;
    float phase = 0;  // 0..1 through the cycle (a held clip stops at 1)
    float rate = 0;   // cycles per second at the last step
    int a = -1, b = -1;  // the two motions blended, −1 for none
    float w = 0;         // weight of b
    bool finished = false;
  };
  bool Holds(int state, AnimatorParameterSource& params);
  void Enter(int state, AnimatorParameterSource& params);
  void Weigh(Playing& p, float groundSpeed) const;
  float Duration(int state, int motion) const;
  void PosePlaying(const Playing& p, const Skeleton& s, std::span<JointPose> out, std::span<JointPose> tmp) const;

  std::shared_ptr<const AnimatorStates> states_;
  std::span<const SkeletalClip> clips_;
  std::vector<Bound> bound_;
  std::vector<std::vector<float>> footfalls_;  // per clip, cycle fractions
  Playing current_, previous_;
  float fade_ = 0, fadeLength_ = 0;
};

}  // namespace hb
