// Plays keyframe clips on its object and the object's children (see
// AnimationClip.h for the clip format). One clip plays at a time; Play
// starts a clip from its beginning, or from its end when its speed is
// negative, and leaves a clip that is already playing where it is.
// A clip that plays once stops at its last (or, backwards, its first) key
// and keeps that pose; a looping clip goes round until stopped.
//
// Clips advance in Update on scaled frame time, so time scale 0 freezes
// them; `updateMode` UnscaledTime is for UI that must move while the game is
// frozen. Enabling the component plays the first clip when
// `playAutomatically` is set; disabling it stops playback where it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace hb {

enum class AnimationUpdateMode { Normal, UnscaledTime };
HB_ENUM_NAMES(AnimationUpdateMode, Normal, UnscaledTime)

class Animation : public Component {
  HB_COMPONENT(Animation)
 public:
  Animation();
  ~Animation() override;

  std::vector<AnimationClip> clips;
  bool playAutomatically = true;
  AnimationUpdateMode updateMode = AnimationUpdateMode::Normal;

  // By name; "" is the first clip. An unknown name is reported once.
  void Play(const std::string& name = "");
  void Stop();
  bool IsPlaying(std::string_view name = "") const;
  bool isPlaying() const { return playing_ >= 0; }
  const AnimationClip* playingClip() const { return playing_ >= 0 ? &clips[static_cast<size_t>(playing_)] : nullptr; }

  AnimationClip* clip(std::string_view name);
  void SetSpeed(std::string_view name, float speed);
  // Seconds into the clip playing (0 when none).
  float time() const { return playing_ >= 0 ? time_ : 0; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Advances the clip playing by `seconds` of clip time at speed 1 (Update does this).
  void Step(float seconds);

 private:
  struct Binding;  // a track's resolved target, in Animation.cpp
  int IndexOf(std::string_view name) const;
  void Bind(int clip);
  void Apply(int clip, float time);
  bool ApplyTrack(const AnimationTrack& track, Binding& b, const Vector4& v);
  void Fire(int clip, float from, float to, bool includeFrom);
  void ReportOnce(const std::string& what);

  int playing_ = -1;
  float time_ = 0;
  bool fresh_ = false;   // no step since Play: events at the start time are due
  uint64_t serial_ = 0;  // bumped by Play and Stop, so events can tell they were overtaken
  std::vector<std::vector<Binding>> bindings_;
  std::vector<std::string> reported_;
  std::string fieldError_;
};

}  // namespace hb
