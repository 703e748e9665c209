#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace hb {

namespace {
// Frame times summed in doubles drift by far less than this.
constexpr double kEpsilon = 1e-7;
}  // namespace

HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const HeadlessAudioBackend::Voice* HeadlessAudioBackend::Find(VoiceId id) const {
  return const_cast<HeadlessAudioBackend*>(this)->Find(id);
}

void HeadlessAudioBackend::Start(VoiceId id, const AudioClip& clip, float volume, bool loop) {
  Stop(id);
  double length = clip.length();
  if (length <= kEpsilon) return;  // nothing to hear: over at once
  voices_.push_back({id, length, 0, volume, loop, false});
}

void HeadlessAudioBackend::Stop(VoiceId id) {
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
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
  if (globalPause_ || dt <= 0) return;
  for (Voice& v : voices_) {
    if (v.paused) continue;
    v.time += dt;
    if (v.loop && v.time + kEpsilon >= v.length) v.time = std::fmod(v.time + kEpsilon, v.length) - kEpsilon;
    if (v.time < 0) v.time = 0;
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.time + kEpsilon >= v.length; });
}

}  // namespace hb
