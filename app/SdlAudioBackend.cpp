/*
 * Plays voices on mixer channels and tracks which voice each channel belongs to. Start gets a
 * converted Sound from SoundFor, Play finds a channel for it, and channelOwner_ records the
 * voice's id there; Alive trusts a channel only if that record still matches and the mixer is busy
 * on it. Setters store their value and push it to the device through Apply. Advance must run every
 * frame, as it moves play times and drops finished voices, which releases their sounds. An owner
 * of 0 marks a free channel, so voice ids are expected to be non-zero.
 */
#include "app/SdlAudioBackend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace hb {

namespace {
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 256;
// Loops no longer than this are not wrapped, because fmod with a zero length gives NaN.
constexpr double kEpsilon = 1e-7;
}  // namespace

SdlAudioBackend::Sound::~Sound() {
  // The chunk only points into pcm. This body runs before the members are destroyed, so the chunk
  // goes first.
  if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    error = std::string("no sound device: ") + Mix_GetError();
    // No object exists yet whose destructor would undo the initialisation, so it is undone here.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  // The flags let the device open with another rate or channel count than asked for, so the real
  // values are read back for the conversions.
  Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
  // Sized by what the mixer granted, so each channel number is a valid index.
  b->channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)), 0);
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  // The order matters: playback halts, then dropping the voices frees their chunks while the mixer
  // is still open, and only then does the device close.
  Mix_HaltChannel(-1);
  voices_.clear();
  sounds_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t SdlAudioBackend::convertedClipCount() const {
  // Expired entries stay in the list until the next SoundFor call, so only live ones are counted.
  return static_cast<size_t>(std::count_if(sounds_.begin(), sounds_.end(), [](auto& w) { return !w.expired(); }));
}

std::shared_ptr<SdlAudioBackend::Sound> SdlAudioBackend::SoundFor(const AudioClip& clip) {
  // A clip outlives its voices, so while one of them keeps the converted
  // sound alive the clip's address cannot have been reused.
  std::erase_if(sounds_, [](const std::weak_ptr<Sound>& w) { return w.expired(); });
  for (const auto& w : sounds_)
    if (auto s = w.lock(); s && s->clip == &clip) return s;

  if (clip.channels < 1 || clip.channels > 8 || clip.frequency < 1000 || clip.frequency > 384000 ||
      clip.samples.empty())
    return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.frequency, format_,
                        static_cast<Uint8>(channels_), frequency_) < 0)
    return nullptr;
  const size_t bytes = clip.samples.size() * sizeof(int16_t);
  // SDL converts in place and may need len_mult times the input size, counted in int. With a
  // len_mult of 4 the limit is 536870911 bytes.
  if (bytes > static_cast<size_t>(INT_MAX) / static_cast<size_t>(std::max(1, cvt.len_mult))) {
    Log::Error("Audio: clip " + clip.path + " is too long to play");
    return nullptr;
  }
  auto sound = std::make_shared<Sound>();
  sound->clip = &clip;
  sound->pcm.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(sound->pcm.data(), clip.samples.data(), bytes);
  cvt.buf = sound->pcm.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  // Only the first len_cvt bytes hold converted sound. The trim comes before the chunk takes the
  // pointer, since the buffer must not change afterwards.
  sound->pcm.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
  sound->chunk = Mix_QuickLoad_RAW(sound->pcm.data(), static_cast<Uint32>(sound->pcm.size()));
  if (!sound->chunk) return nullptr;
  sounds_.push_back(sound);
  return sound;
}

// Asks for any free channel; a loop count of -1 repeats endlessly and 0 plays once. When all are
// busy the pool doubles, from 32 to 64, 128 and at most 256, and one more try is made. A negative
// result means no channel.
int SdlAudioBackend::Play(const Sound& sound, bool loop) {
  int ch = Mix_PlayChannel(-1, sound.chunk, loop ? -1 : 0);
  if (ch < 0 && static_cast<int>(channelOwner_.size()) < kMaxChannels) {
    int more = std::min(kMaxChannels, static_cast<int>(channelOwner_.size()) * 2);
    channelOwner_.resize(static_cast<size_t>(Mix_AllocateChannels(more)), 0);
    ch = Mix_PlayChannel(-1, sound.chunk, loop ? -1 : 0);
  }
  return ch;
}

SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const SdlAudioBackend::Voice* SdlAudioBackend::Find(VoiceId id) const {
  return const_cast<SdlAudioBackend*>(this)->Find(id);
}

bool SdlAudioBackend::Alive(const Voice& v) const {
  // The mixer reuses finished channels, so the owner must match too. Mix_Playing also counts
  // paused channels, so a paused voice remains alive.
  return v.channel >= 0 && static_cast<size_t>(v.channel) < channelOwner_.size() &&
         channelOwner_[static_cast<size_t>(v.channel)] == v.id && Mix_Playing(v.channel) != 0;
}

void SdlAudioBackend::Apply(const Voice& v) const {
  if (v.channel < 0) return;
  // A voice at 0.5 under a master of 0.5 gives 0.25, which is 32 of the mixer's 128 steps.
  Mix_Volume(v.channel, static_cast<int>(std::lround(std::clamp(v.volume * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  // Any one of the three pauses holds the channel; it resumes only when all are off.
  if (globalPause_ || devicePause_ || v.paused)
    Mix_Pause(v.channel);
  else
    Mix_Resume(v.channel);
}

void SdlAudioBackend::Start(VoiceId id, const AudioClip& clip, float volume, bool loop) {
  // An id has at most one voice, so an earlier one under the same id ends first.
  Stop(id);
  auto sound = SoundFor(clip);
  if (!sound) return;  // nothing playable: over at once, like an empty clip
  // Volume and pause go on before the first samples are mixed.
  int ch = Play(*sound, loop);
  if (ch < 0) {
    Log::Error(std::string("Audio: no free channel: ") + Mix_GetError());
    return;
  }
  channelOwner_[static_cast<size_t>(ch)] = id;
  voices_.push_back({id, ch, std::move(sound), clip.length(), 0, volume, loop, false});
  Apply(voices_.back());
}

void SdlAudioBackend::Remove(VoiceId id) {
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void SdlAudioBackend::Stop(VoiceId id) {
  Voice* v = Find(id);
  if (!v) return;
  // A channel that has passed to another voice must not be halted. The record of this voice is
  // removed either way.
  if (Alive(*v)) {
    Mix_HaltChannel(v->channel);
    channelOwner_[static_cast<size_t>(v->channel)] = 0;
  }
  Remove(id);
}

void SdlAudioBackend::SetPaused(VoiceId id, bool paused) {
  if (Voice* v = Find(id); v && v->paused != paused) {
    v->paused = paused;
    if (Alive(*v)) Apply(*v);
  }
}

void SdlAudioBackend::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) {
    v->volume = volume;
    if (Alive(*v)) Apply(*v);
  }
}

void SdlAudioBackend::SetLoop(VoiceId id, bool loop) {
  Voice* v = Find(id);
  if (!v || v->loop == loop) return;
  v->loop = loop;
  if (!Alive(*v)) return;
  if (!loop) {
    // The mixer cannot change a channel's loop count: let this pass be the last.
    double left = std::max(0.0, v->length - v->time);
    // A 2.5 second clip at 1.0 expires in 1500 ms. The minimum is 1 because the mixer takes 0 as
    // no expiry.
    Mix_ExpireChannel(v->channel, std::max(1, static_cast<int>(std::lround(left * 1000))));
  } else {
    // Cancels an expiry set by an earlier switch-off, so a channel started as a loop simply
    // carries on.
    Mix_ExpireChannel(v->channel, -1);
  }
  // Turned on, the loop takes over when the current pass ends (Advance).
}

void SdlAudioBackend::SetGlobalPause(bool paused) {
  if (globalPause_ == paused) return;
  globalPause_ = paused;
  for (const Voice& v : voices_)
    if (Alive(v)) Apply(v);
}

void SdlAudioBackend::SetDevicePaused(bool paused) {
  if (devicePause_ == paused) return;
  devicePause_ = paused;
  for (const Voice& v : voices_)
    if (Alive(v)) Apply(v);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
  master_ = volume;
  for (const Voice& v : voices_)
    if (Alive(v)) Apply(v);
}

bool SdlAudioBackend::IsPlaying(VoiceId id) const {
  const Voice* v = Find(id);
  return v && Alive(*v);
}

double SdlAudioBackend::Time(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->time : 0;
}

void SdlAudioBackend::Advance(double dt) {
  const bool held = globalPause_ || devicePause_;
  for (Voice& v : voices_) {
    if (!Alive(v)) {
      // A loop switched on during a single pass starts over here.
      if (!v.loop || !v.sound) continue;
      channelOwner_[static_cast<size_t>(v.channel)] = 0;
      v.channel = Play(*v.sound, true);
      if (v.channel < 0) continue;
      channelOwner_[static_cast<size_t>(v.channel)] = v.id;
      v.time = 0;
      Apply(v);
      continue;
    }
    if (held || v.paused || dt <= 0) continue;
    v.time += dt;
    // A 2 second loop at 1.9 that advances by 0.3 reaches 2.2 and wraps to 0.2.
    if (v.loop && v.length > kEpsilon && v.time >= v.length) v.time = std::fmod(v.time, v.length);
    // The frame clock can run ahead of the device, so a single pass waits at its full length until
    // the channel ends.
    if (!v.loop) v.time = std::min(v.time, v.length);
  }
  std::erase_if(voices_, [this](const Voice& v) {
    if (Alive(v)) return false;
    // The channel is -1 after a restart that found none, and the slot is cleared only while it
    // still carries this id.
    if (v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == v.id)
      channelOwner_[static_cast<size_t>(v.channel)] = 0;
    return true;
  });
}

}  // namespace hb
