/*
 * Simulates playback by adding frame time to each voice until it reaches its clip's length. A
 * voice is playing as long as it is in the list, so Stop and the end of a clip both work by
 * removing it.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace hb {

namespace {
// Frame times summed in doubles drift by far less than this.
constexpr double kEpsilon = 1e-7;
}  // namespace

// Ids only grow, so the list stays sorted by id.
HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId id) {
  auto it = std::lower_bound(voices_.begin(), voices_.end(), id, [](const Voice& v, VoiceId x) { return v.id < x; });
  return it != voices_.end() && it->id == id ? &*it : nullptr;
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId id) const {
  return const_cast<HeadlessAudioBackend*>(this)->Find(id);
}

// An id already in use is replaced. Inserting at the lower bound keeps the order that Find's
// binary search depends on.
void HeadlessAudioBackend::Start(VoiceId id, const AudioClip& clip, float volume, bool loop) {
  Stop(id);
  double length = clip.length();
  if (length <= kEpsilon) return;  // nothing to hear: over at once
  Voice v{id, length, 0, volume, loop, false};
  auto at = std::lower_bound(voices_.begin(), voices_.end(), id, [](const Voice& w, VoiceId x) { return w.id < x; });
  voices_.insert(at, v);
}

void HeadlessAudioBackend::Stop(VoiceId id) {
  if (Voice* v = Find(id)) voices_.erase(voices_.begin() + (v - voices_.data()));
}

void HeadlessAudioBackend::SetPaused(VoiceId id, bool paused) {
  if (Voice* v = Find(id)) v->paused = paused;
}

void HeadlessAudioBackend::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) v->volume = volume;
}

void HeadlessAudioBackend::SetLoop(VoiceId id, bool loop) {
  if (Voice* v = Find(id)) v->loop = loop;
}

double HeadlessAudioBackend::Time(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->time : 0;
}

float HeadlessAudioBackend::volume(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->volume : 0;
}

void HeadlessAudioBackend::Advance(double dt) {
  // A global pause holds all clocks, and ended voices are not removed until it lifts.
  if (globalPause_ || dt <= 0) return;
  for (Voice& v : voices_) {
    if (v.paused) continue;
    v.time += dt;
    // Wraps and keeps the overshoot: with length 1.0, a time of 1.05 becomes 0.05.
    if (v.loop && v.time + kEpsilon >= v.length) v.time = std::fmod(v.time + kEpsilon, v.length) - kEpsilon;
    // A loop that wraps just short of its end lands slightly below zero after kEpsilon is
    // subtracted.
    if (v.time < 0) v.time = 0;
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.time + kEpsilon >= v.length; });
}

}  // namespace hb
