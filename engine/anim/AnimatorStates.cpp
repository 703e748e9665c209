#include "engine/anim/AnimatorStates.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/FieldCodec.h"

namespace hb {

namespace {

bool Fail(std::string& err, std::string msg) {
  err = std::move(msg);
  return false;
}

bool Number(const Json& v, float& out) {
  if (!v.is_number()) return false;
  out = v.get<float>();
  return std::isfinite(out);
}

bool ReadCondition(const std::string& name, const Json& v, AnimatorStates::Condition& c, std::string& err) {
  using Op = AnimatorStates::Condition::Op;
  c.parameter = name;
  if (v.is_boolean()) {
    c.op = Op::kEquals;
    c.value = v.get<bool>() ? 1.0f : 0.0f;
    return true;
  }
  if (v.is_string() && v.get_ref<const std::string&>() == "trigger") {
    c.op = Op::kTrigger;
    return true;
  }
  if (Number(v, c.value)) {
    c.op = Op::kEquals;
    return true;
  }
  if (v.is_object() && v.size() == 1) {
    auto it = v.begin();
    if ((it.key() == "above" || it.key() == "below") && Number(it.value(), c.value)) {
      c.op = it.key() == "above" ? Op::kAbove : Op::kBelow;
      return true;
    }
  }
  return Fail(err, "'" + name + "': expected true/false, a number, \"trigger\", {\"above\": x} or {\"below\": x}");
}

bool ReadState(const Json& v, AnimatorStates::State& s, std::string& err) {
  if (!v.is_object()) return Fail(err, "expected a state record, got " + DescribeJson(v));
  for (auto it = v.begin(); it != v.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    if (k == "name") {
      if (!x.is_string()) return Fail(err, "name: expected a text");
      s.name = x.get<std::string>();
    } else if (k == "when") {
      if (!x.is_object()) return Fail(err, "when: expected an object of parameter → value");
      for (auto c = x.begin(); c != x.end(); ++c)
        if (!ReadCondition(c.key(), c.value(), s.when.emplace_back(), err)) return Fail(err, "when: " + err);
    } else if (k == "clip") {
      if (!x.is_string() || x.get_ref<const std::string&>().empty()) return Fail(err, "clip: expected a clip name");
      s.motions.push_back({x.get<std::string>(), 0});
    } else if (k == "blend") {
      if (!x.is_object() || x.empty()) return Fail(err, "blend: expected an object of clip → ground speed");
      for (auto c = x.begin(); c != x.end(); ++c) {
        float speed = 0;
        if (!Number(c.value(), speed) || speed < 0) return Fail(err, "blend: '" + c.key() + "': expected a speed >= 0");
        s.motions.push_back({c.key(), speed});
      }
      std::stable_sort(s.motions.begin(), s.motions.end(), [](auto& a, auto& b) { return a.groundSpeed < b.groundSpeed; });
    } else if (k == "loop" || k == "hold") {
      if (!x.is_boolean()) return Fail(err, k + ": expected true or false");
      (k == "loop" ? s.loop : s.hold) = x.get<bool>();
    } else if (k == "fade" || k == "speed") {
      float f = 0;
      if (!Number(x, f) || f < 0) return Fail(err, k + ": expected a number >= 0");
      (k == "fade" ? s.fade : s.speed) = f;
    } else {
      return Fail(err, "unknown state key '" + k + "'");
    }
  }
  if (s.name.empty()) return Fail(err, "a state needs a \"name\"");
  if (s.motions.empty()) return Fail(err, s.name + ": a state needs a \"clip\" or a \"blend\"");
  return true;
}

}  // namespace

std::shared_ptr<AnimatorStates> AnimatorStates::FromJson(const Json& doc, std::string& err) {
  if (!doc.is_object()) return Fail(err, "expected a state description record"), nullptr;
  auto out = std::make_shared<AnimatorStates>();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    const Json& x = it.value();
    if (k == "fade") {
      if (!Number(x, out->fade) || out->fade < 0) return Fail(err, "fade: expected a number >= 0"), nullptr;
    } else if (k == "states") {
      if (!x.is_array()) return Fail(err, "states: expected an array"), nullptr;
      for (size_t i = 0; i < x.size(); ++i)
        if (!ReadState(x[i], out->states.emplace_back(), err))
          return Fail(err, "states[" + std::to_string(i) + "]: " + err), nullptr;
    } else if (k == "footfalls") {
      if (!x.is_object()) return Fail(err, "footfalls: expected an object of clip → cycle fractions"), nullptr;
      for (auto c = x.begin(); c != x.end(); ++c) {
        auto& [clip, times] = out->footfalls.emplace_back(c.key(), std::vector<float>{});
        if (!c.value().is_array()) return Fail(err, "footfalls: '" + clip + "': expected an array"), nullptr;
        for (const Json& t : c.value()) {
          float f = 0;
          if (!Number(t, f) || f < 0 || f > 1) return Fail(err, "footfalls: '" + clip + "': expected fractions 0..1"), nullptr;
          times.push_back(f);
        }
        std::sort(times.begin(), times.end());
      }
    } else {
      return Fail(err, "unknown key '" + k + "'"), nullptr;
    }
  }
  if (out->states.empty()) return Fail(err, "a state description needs \"states\""), nullptr;
  return out;
}

void AnimatorStatePlayer::Bind(std::shared_ptr<const AnimatorStates> states, std::span<const SkeletalClip> clips) {
  states_ = std::move(states);
  clips_ = clips;
  bound_.clear();
  footfalls_.assign(clips.size(), {});
  current_ = previous_ = Playing{};
  fade_ = fadeLength_ = 0;
  for (size_t c = 0; c < clips.size(); ++c)
    if (clips[c].duration > 0)
      for (float t : clips[c].footfalls) footfalls_[c].push_back(std::clamp(t / clips[c].duration, 0.0f, 1.0f));
  if (!states_) return;
  for (const auto& [name, times] : states_->footfalls)
    for (size_t c = 0; c < clips.size(); ++c)
      if (clips[c].name == name) {
        footfalls_[c].insert(footfalls_[c].end(), times.begin(), times.end());
        std::sort(footfalls_[c].begin(), footfalls_[c].end());
      }
  for (const AnimatorStates::State& s : states_->states) {
    Bound& b = bound_.emplace_back();
    for (const AnimatorStates::Motion& m : s.motions) {
      int found = -1;
      for (size_t c = 0; c < clips.size() && found < 0; ++c)
        if (clips[c].name == m.clip) found = static_cast<int>(c);
      b.clips.push_back(found);
    }
    b.params.resize(s.when.size());
  }
}

const std::string& AnimatorStatePlayer::stateName() const {
  static const std::string kNone;
  if (!states_ || current_.state < 0) return kNone;
  return states_->states[static_cast<size_t>(current_.state)].name;
}

bool AnimatorStatePlayer::Holds(int si, AnimatorParameterSource& params) {
  const AnimatorStates::State& s = states_->states[static_cast<size_t>(si)];
  Bound& b = bound_[static_cast<size_t>(si)];
  for (size_t i = 0; i < s.when.size(); ++i) {
    const AnimatorStates::Condition& c = s.when[i];
    Bound::Param& p = b.params[i];
    Animator* a = p.animator.get();
    if (!a || !p.resolved) {
      a = params.Resolve(c.parameter, p.index);
      p.animator = a;
      p.resolved = true;
    }
    if (!a || p.index < 0 || static_cast<size_t>(p.index) >= a->parameters.size()) return false;
    const AnimatorParameter& v = a->parameters[static_cast<size_t>(p.index)];
    float x = 0;
    switch (v.type) {
      case AnimatorParameterType::Float: x = v.floatValue; break;
      case AnimatorParameterType::Int: x = static_cast<float>(v.intValue); break;
      case AnimatorParameterType::Bool:
      case AnimatorParameterType::Trigger: x = v.boolValue ? 1.0f : 0.0f; break;
    }
    switch (c.op) {
      case AnimatorStates::Condition::Op::kEquals:
        if (x != c.value) return false;
        break;
      case AnimatorStates::Condition::Op::kAbove:
        if (!(x > c.value)) return false;
        break;
      case AnimatorStates::Condition::Op::kBelow:
        if (!(x < c.value)) return false;
        break;
      case AnimatorStates::Condition::Op::kTrigger:
        if (x == 0) return false;
        break;
    }
  }
  return true;
}

void AnimatorStatePlayer::Enter(int si, AnimatorParameterSource&) {
  const AnimatorStates::State& s = states_->states[static_cast<size_t>(si)];
  // The triggers that chose the state are taken, so it plays once per trigger.
  Bound& b = bound_[static_cast<size_t>(si)];
  for (size_t i = 0; i < s.when.size(); ++i)
    if (s.when[i].op == AnimatorStates::Condition::Op::kTrigger)
      if (Animator* a = b.params[i].animator.get()) a->ConsumeTrigger(s.when[i].parameter);
  if (current_.state >= 0) {
    previous_ = current_;
    fadeLength_ = s.fade >= 0 ? s.fade : states_->fade;
    fade_ = 0;
  } else {
    fadeLength_ = fade_ = 0;
  }
  current_ = Playing{};
  current_.state = si;
}

float AnimatorStatePlayer::Duration(int si, int motion) const {
  if (motion < 0) return 0;
  const int c = bound_[static_cast<size_t>(si)].clips[static_cast<size_t>(motion)];
  return c >= 0 ? clips_[static_cast<size_t>(c)].duration : 0;
}

void AnimatorStatePlayer::Weigh(Playing& p, float v) const {
  const auto& motions = states_->states[static_cast<size_t>(p.state)].motions;
  const AnimatorStates::State& s = states_->states[static_cast<size_t>(p.state)];
  const int n = static_cast<int>(motions.size());
  float k = 1;  // pace against the clips' own
  if (n == 1) {
    p.a = 0, p.b = -1, p.w = 0;
  } else if (v <= motions.front().groundSpeed) {
    p.a = 0, p.b = -1, p.w = 0;
    if (motions.front().groundSpeed > 0) k = v / motions.front().groundSpeed;
  } else if (v >= motions.back().groundSpeed) {
    p.a = n - 1, p.b = -1, p.w = 0;
    k = v / motions.back().groundSpeed;
  } else {
    int i = 0;
    while (i + 1 < n && motions[static_cast<size_t>(i + 1)].groundSpeed < v) ++i;
    const float sa = motions[static_cast<size_t>(i)].groundSpeed, sb = motions[static_cast<size_t>(i + 1)].groundSpeed;
    p.a = i, p.b = i + 1, p.w = sb > sa ? (v - sa) / (sb - sa) : 1.0f;
  }
  // Both clips of a blend run in step: one cycle takes the weighted length,
  // or the moving clip's own when the other stands still.
  float len = Duration(p.state, p.a);
  if (p.b >= 0) {
    const float lb = Duration(p.state, p.b);
    len = motions[static_cast<size_t>(p.a)].groundSpeed <= 0 ? lb : len + (lb - len) * p.w;
  }
  p.rate = len > 0 ? k * s.speed / len : 0;
}

int AnimatorStatePlayer::dominantClip() const {
  if (!states_ || current_.state < 0) return -1;
  const Bound& b = bound_[static_cast<size_t>(current_.state)];
  const int m = current_.b >= 0 && current_.w >= 0.5f ? current_.b : current_.a;
  return m >= 0 ? b.clips[static_cast<size_t>(m)] : -1;
}

int AnimatorStatePlayer::Advance(float dt, float groundSpeed, AnimatorParameterSource& params) {
  if (!states_ || states_->states.empty()) return 0;
  // The state: the first that holds. A finished trigger's state gives way.
  int want = -1;
  bool restart = false;
  for (int i = 0; i < static_cast<int>(states_->states.size()) && want < 0; ++i) {
    if (i == current_.state) {
      const AnimatorStates::State& s = states_->states[static_cast<size_t>(i)];
      const bool triggered = std::any_of(s.when.begin(), s.when.end(), [](auto& c) {
        return c.op == AnimatorStates::Condition::Op::kTrigger;
      });
      // Its trigger was taken on the way in: the state lasts as long as its
      // clip, and a trigger set again after that plays it again.
      if (triggered) {
        if (!current_.finished || s.hold) {
          want = i;
        } else if (Holds(i, params)) {
          want = i;
          restart = true;
        }
        continue;
      }
    }
    if (Holds(i, params)) want = i;
  }
  if (want < 0) want = current_.state >= 0 ? current_.state : 0;
  if (want != current_.state || restart) Enter(want, params);

  if (fadeLength_ > 0 && fade_ < fadeLength_) {
    fade_ = std::min(fadeLength_, fade_ + dt);
    previous_.phase += previous_.rate * dt;
    if (!states_->states[static_cast<size_t>(previous_.state)].loop) previous_.phase = std::min(previous_.phase, 1.0f);
  }

  Weigh(current_, std::max(0.0f, groundSpeed));
  const AnimatorStates::State& s = states_->states[static_cast<size_t>(current_.state)];
  const float before = current_.phase;
  float after = before + current_.rate * dt;
  if (!s.loop && after >= 1) {
    after = 1;
    current_.finished = true;
  }
  // Feet of the heaviest clip that lands them.
  int landed = 0;
  const int clip = dominantClip();
  if (clip >= 0 && after > before) {
    const auto& falls = footfalls_[static_cast<size_t>(clip)];
    for (float f : falls) {
      // Every cycle's crossing of f in (before, after].
      const float first = std::floor(before - f) + 1 + f;
      for (float x = first; x <= after; x += 1) ++landed;
    }
  }
  current_.phase = s.loop ? after - std::floor(after) : after;
  return landed;
}

void AnimatorStatePlayer::PosePlaying(const Playing& p, const Skeleton& sk, std::span<JointPose> out,
                                      std::span<JointPose> tmp) const {
  const Bound& b = bound_[static_cast<size_t>(p.state)];
  const bool loop = states_->states[static_cast<size_t>(p.state)].loop;
  auto sample = [&](int motion, std::span<JointPose> into) {
    const int c = motion >= 0 ? b.clips[static_cast<size_t>(motion)] : -1;
    if (c < 0) return sk.RestPose(into);
    const SkeletalClip& clip = clips_[static_cast<size_t>(c)];
    sk.RestPose(into);  // joints the clip leaves alone keep their rest
    // A looping clip's phase never reaches 1; a held one ends exactly on its last key.
    clip.Sample(p.phase * clip.duration, loop && p.phase < 1, std::span<const JointPose>(into.data(), into.size()), into);
  };
  sample(p.a, out);
  if (p.b >= 0 && p.w > 0) {
    sample(p.b, tmp);
    BlendPoses(out, tmp, p.w);
  }
}

void AnimatorStatePlayer::Pose(const Skeleton& sk, std::span<JointPose> out, std::span<JointPose> scratch) const {
  const size_t n = sk.joints.size();
  if (out.size() < n || scratch.size() < 2 * n) return;
  if (!states_ || current_.state < 0) return sk.RestPose(out);
  std::span<JointPose> a = scratch.subspan(0, n), b = scratch.subspan(n, n);
  PosePlaying(current_, sk, out.subspan(0, n), a);
  if (fadeLength_ > 0 && fade_ < fadeLength_ && previous_.state >= 0) {
    // The last state fades out under the new one.
    PosePlaying(previous_, sk, b, a);
    BlendPoses(b, out.subspan(0, n), fade_ / fadeLength_);
    std::copy_n(b.begin(), n, out.begin());
  }
}

}  // namespace hb
