#include "engine/audio/AudioClip.h"

#include "engine/core/Asset.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

namespace hb {

namespace {

// LoadFile hands this limit to Assets::ReadFile; FromWav and FromOgg take whatever span they get
// and do not check it.
constexpr size_t kMaxFileBytes = 64u << 20;
constexpr int kMaxChannels = 8;
constexpr int kMaxRate = 384000;

// The top byte is widened before its shift, because a byte of 0x80 or more shifted by 24 does not
// fit in a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// A clip of exactly kMaxSeconds still passes. `rate` must not be zero, which FromWav's format
// check ensures before calling.
bool TooLong(size_t frames, int rate) { return static_cast<double>(frames) / rate > AudioClip::kMaxSeconds; }

std::string Lower(std::string s) {
  // tolower is undefined for negative values, so a char above 127 has to go through unsigned char
  // first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Walks the chunks in file order, skipping unknown ones, and returns at the first "data" chunk,
// which needs a "fmt " chunk before it. The overall size in the RIFF header is not read; the span
// sets the bounds.
std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const uint8_t> b, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return nullptr;
  }
  int channels = 0, rate = 0, bits = 0;
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + pos;
    size_t size = Le32(chunk + 4);
    size_t body = pos + 8;
    // Cannot wrap below zero: the loop condition has already found room for the 8-byte chunk
    // header.
    size_t avail = b.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) {
        error = "WAV format block is too short";
        return nullptr;
      }
      const uint8_t* f = b.data() + body;
      uint16_t tag = Le16(f);
      channels = Le16(f + 2);
      // Clamped so that a huge unsigned rate does not turn negative in the int; the kMaxRate check
      // below then rejects it.
      rate = static_cast<int>(std::min<uint32_t>(Le32(f + 4), INT32_MAX));
      bits = Le16(f + 14);
      // The extensible form names its real format in the first two bytes of its sub-format.
      if (tag == 0xFFFE && size >= 26 && avail >= 26) tag = Le16(f + 24);
      if (tag != 1) {
        error = "WAV is not PCM (format " + std::to_string(tag) + ")";
        return nullptr;
      }
      if (bits != 8 && bits != 16) {
        error = "WAV has " + std::to_string(bits) + "-bit samples; 8 or 16 are supported";
        return nullptr;
      }
      if (channels < 1 || channels > kMaxChannels || rate < 1 || rate > kMaxRate) {
        error = "WAV has " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return nullptr;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "WAV sound data comes before its format";
        return nullptr;
      }
      // Writers that stream leave the size unset; take what is there.
      size_t bytes = std::min(size, avail);
      // Not zero, since the format block was accepted with at least one channel and 8 or 16 bits.
      // Stereo 16-bit gives 4 bytes a frame, so 10 bytes of data make 2 frames and the last 2
      // bytes are dropped.
      size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
      size_t frames = bytes / frameBytes;
      if (TooLong(frames, rate)) {
        error = "WAV is longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
        return nullptr;
      }
      auto clip = std::make_shared<AudioClip>();
      clip->channels = channels;
      clip->frequency = rate;
      clip->samples.resize(frames * static_cast<size_t>(channels));
      const uint8_t* d = b.data() + body;
      // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
      // 255 becomes 32512. 16-bit samples are already signed and are just reassembled from
      // little-endian bytes.
      for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = bits == 8 ? static_cast<int16_t>((d[i] - 128) * 256)
                                     : static_cast<int16_t>(Le16(d + 2 * i));
      return clip;
    }
    // A skipped chunk that claims more than the file holds ends the walk, so `pos` is not moved by
    // an unchecked size.
    if (size > avail) break;
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "WAV has no sound data" : "WAV has no format block";
  return nullptr;
}

namespace {

uint32_t ReadLe32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// A tiny file whose comment header claims gigabytes is refused at once:
// reassemble the first pages' packet data and check every declared length
// against the file's size before decoding.
bool OggCommentHeaderFits(std::span<const uint8_t> b) {
  // Tested before each page, so `data` can pass 1 MiB by one page's payload, at most 255 segments
  // of 255 bytes.
  constexpr size_t kScan = 1u << 20;
  std::vector<uint8_t> data;
  size_t pos = 0;
  // An Ogg page starts with a 27-byte fixed header whose last byte counts the segments; a table
  // with one length byte per segment follows, then the payload.
  while (pos + 27 <= b.size() && data.size() < kScan && std::memcmp(b.data() + pos, "OggS", 4) == 0) {
    size_t segments = b[pos + 26];
    size_t table = pos + 27;
    if (table + segments > b.size()) break;
    size_t payload = 0;
    // The payload length is the sum of the table: segments of 255 and 10 bytes make 265.
    for (size_t i = 0; i < segments; ++i) payload += b[table + i];
    size_t start = table + segments;
    payload = std::min(payload, b.size() - start);
    data.insert(data.end(), b.begin() + static_cast<long>(start), b.begin() + static_cast<long>(start + payload));
    pos = start + payload;
  }
  // Packet type 3 followed by "vorbis" opens the comment header. The search runs over joined
  // payloads, so a tag split between two pages is still found.
  static const uint8_t kTag[] = {3, 'v', 'o', 'r', 'b', 'i', 's'};
  auto it = std::search(data.begin(), data.end(), std::begin(kTag), std::end(kTag));
  if (it == data.end()) return true;  // no comment header seen: the decoder decides
  size_t p = static_cast<size_t>(it - data.begin()) + sizeof(kTag);
  // Reads one 32-bit length and steps past it. False means the collected data ran out, which the
  // callers accept, leaving the verdict to the decoder.
  auto next = [&](uint64_t& out) {
    if (p + 4 > data.size()) return false;
    out = ReadLe32(data.data() + p);
    p += 4;
    return true;
  };
  uint64_t vendor = 0, count = 0;
  if (!next(vendor)) return true;
  if (vendor > b.size()) return false;
  p += vendor;
  if (!next(count)) return true;
  // Each comment takes at least its own 4-byte length, so a count of 1000 needs 4000 bytes. The
  // 64-bit product cannot overflow from a 32-bit count.
  if (count * 4 > b.size()) return false;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t len = 0;
    if (!next(len)) return true;
    if (len > b.size()) return false;
    // May step beyond `data`; the next read notices that before touching memory.
    p += len;
  }
  return true;
}

}  // namespace

namespace {

// libvorbisfile reads through these: the file is already in memory.
struct OggSource {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
};

// Follows fread: copies whole items and returns how many, with 0 at the end of the bytes.
size_t OggRead(void* out, size_t size, size_t count, void* source) {
  auto* s = static_cast<OggSource*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (s->bytes.size() - s->pos) / size);
  if (n == 0) return 0;  // an empty clip has no bytes to point at
  std::memcpy(out, s->bytes.data() + s->pos, n * size);
  s->pos += n * size;
  return n;
}

// Follows fseek: 0 on success, -1 for an unknown `whence` or a target outside the bytes, with the
// position left as it was. Seeking exactly to the end is allowed.
int OggSeek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<OggSource*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos)
                                                                       : static_cast<ogg_int64_t>(s->bytes.size());
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(s->bytes.size())) return -1;
  s->pos = static_cast<size_t>(to);
  return 0;
}

long OggTell(void* source) { return static_cast<long>(static_cast<OggSource*>(source)->pos); }

// Frees the decoder on every way out of FromOgg. `open` is set after a successful open, because a
// failed one leaves nothing for ov_clear to release.
struct VorbisFile {
  OggVorbis_File file{};
  bool open = false;
  ~VorbisFile() {
    if (open) ov_clear(&file);
  }
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::span<const uint8_t> b, std::string& error) {
  // Keeps every position within a 32-bit long, the type that OggTell returns on some platforms.
  if (b.size() > static_cast<size_t>(INT32_MAX)) {
    error = "OGG file is too large";
    return nullptr;
  }
  if (!OggCommentHeaderFits(b)) {
    error = "OGG comment header claims more bytes than the file holds";
    return nullptr;
  }
  // Declared before `vf`, so it is destroyed after it and the decoder's pointer to it stays valid
  // throughout.
  OggSource source{b};
  VorbisFile vf;
  // No close callback: the bytes belong to the caller.
  const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
  const int err = ov_open_callbacks(&source, &vf.file, nullptr, 0, callbacks);
  if (err != 0) {
    error = "not a readable OGG Vorbis file (error " + std::to_string(err) + ")";
    return nullptr;
  }
  vf.open = true;
  const vorbis_info* info = ov_info(&vf.file, -1);
  if (!info || info->channels < 1 || info->channels > kMaxChannels || info->rate < 1 || info->rate > kMaxRate) {
    error = "OGG has an unsupported layout";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->channels = info->channels;
  clip->frequency = static_cast<int>(info->rate);
  // Decode in pieces with a cap: a small file may claim hours of sound.
  const size_t maxFrames = static_cast<size_t>(kMaxSeconds * clip->frequency);
  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(clip->channels);
  // Room for 4096 frames, which is 16384 bytes for stereo.
  std::vector<char> piece(4096 * frameBytes);
  for (;;) {
    int section = 0;
    // The arguments ask for little-endian, 2-byte, signed samples, the form that the memcpy below
    // puts into int16_t on a little-endian machine. A call may return fewer bytes than the buffer
    // holds.
    const long got = ov_read(&vf.file, piece.data(), static_cast<int>(piece.size()), 0, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the stream: the decoder resyncs
    if (got < 0) {
      error = "OGG is damaged mid-stream (error " + std::to_string(got) + ")";
      return nullptr;
    }
    if (got == 0) break;
    // A chained stream may switch layout; this clip has one.
    const vorbis_info* now = ov_info(&vf.file, section);
    if (!now || now->channels != clip->channels || now->rate != clip->frequency) {
      error = "OGG changes its channels or rate mid-stream";
      return nullptr;
    }
    const size_t frames = static_cast<size_t>(got) / frameBytes;
    // Checked before the samples grow, so memory stays bounded by the cap: 26460000 frames at
    // 44100 Hz.
    if (clip->frameCount() + frames > maxFrames) {
      error = "OGG is longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
      return nullptr;
    }
    const size_t old = clip->samples.size();
    clip->samples.resize(old + frames * static_cast<size_t>(clip->channels));
    std::memcpy(clip->samples.data() + old, piece.data(), frames * frameBytes);
  }
  if (clip->samples.empty()) {
    error = "OGG holds no sound";
    return nullptr;
  }
  return clip;
}

// The extension alone picks the decoder, ignoring case, so "Hit.WAV" goes to FromWav. `path` is
// set on the clip after a successful decode.
std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, const std::string& contentDir,
                                               std::string& error) {
  auto file = Assets::ReadFile(path, contentDir, kMaxFileBytes, error);
  if (!file) return nullptr;
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file->data()), file->size());
  std::filesystem::path p(path);
  std::string ext = Lower(p.extension().string());
  std::shared_ptr<AudioClip> clip;
  if (ext == ".wav") clip = FromWav(bytes, error);
  else if (ext == ".ogg") clip = FromOgg(bytes, error);
  else error = "unknown sound format '" + ext + "' (WAV or OGG)";
  if (clip) clip->path = path;
  return clip;
}

// Reads all keys first and checks ranges afterwards, so key order does not matter. "seconds"
// starts at 0 and is therefore required, while "frequency" and "sampleRate" have usable defaults.
// An out-of-range rate is stored as 0, which the later check reports.
std::shared_ptr<AudioClip> AudioClip::Generate(const nlohmann::ordered_json& spec, std::string& error) {
  auto kind = spec.find("generate");
  if (kind == spec.end() || !kind->is_string()) {
    error = "a generated clip needs \"generate\": \"tone\" or \"silence\"";
    return nullptr;
  }
  double seconds = 0, frequency = 440;
  int rate = 22050;
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    const std::string& k = it.key();
    if (k == "generate") continue;
    if (!it->is_number()) {
      error = "\"" + k + "\" must be a number";
      return nullptr;
    }
    double v = it->get<double>();
    if (k == "seconds") seconds = v;
    else if (k == "frequency") frequency = v;
    else if (k == "sampleRate") rate = v >= 1000 && v <= kMaxRate ? static_cast<int>(v) : 0;
    else {
      error = "unknown key \"" + k + "\" of a generated clip";
      return nullptr;
    }
  }
  // Written as a negated range so that NaN, which fails every comparison, is rejected too.
  if (!(seconds > 0 && seconds <= kMaxGeneratedSeconds)) {
    error = "\"seconds\" must be above 0 and at most " + std::to_string(static_cast<int>(kMaxGeneratedSeconds));
    return nullptr;
  }
  if (rate == 0) {
    error = "\"sampleRate\" must be between 1000 and " + std::to_string(kMaxRate);
    return nullptr;
  }
  const std::string& what = kind->get_ref<const std::string&>();
  if (what == "silence") return Silence(seconds, rate);
  if (what == "tone") {
    // A tone at or above half the sample rate cannot be represented; at 22050 Hz the limit is
    // 11025 Hz. Silence accepts a "frequency" and ignores it.
    if (!(frequency > 0 && frequency < rate / 2.0)) {
      error = "\"frequency\" must be above 0 and below half the sample rate";
      return nullptr;
    }
    return Tone(seconds, frequency, rate);
  }
  error = "unknown generator '" + what + "' (tone or silence)";
  return nullptr;
}

// Fills a silent mono clip, so the sample index is also the frame index. The peak of 12000 leaves
// headroom below 32767. A tone at a quarter of the sample rate gives 0, 12000, 0, -12000 and
// repeats.
std::shared_ptr<AudioClip> AudioClip::Tone(double seconds, double frequencyHz, int sampleRate) {
  auto clip = Silence(seconds, sampleRate);
  for (size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = static_cast<int16_t>(
        std::lround(12000.0 * std::sin(2 * std::numbers::pi * frequencyHz * static_cast<double>(i) / sampleRate)));
  return clip;
}

// Channels stay at the default of one. Half a second at 22050 Hz makes 11025 samples; negative
// seconds make an empty clip.
std::shared_ptr<AudioClip> AudioClip::Silence(double seconds, int sampleRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->frequency = sampleRate;
  clip->samples.assign(static_cast<size_t>(std::lround(std::max(0.0, seconds) * sampleRate)), 0);
  return clip;
}

// Scene values: a path under content/ or a generator object.
void AddAudioClipLoaders() {
  Assets::RegisterLoader<AudioClip>(
      [](const nlohmann::ordered_json& spec, const std::string& contentDir, std::string& error) -> std::shared_ptr<Asset> {
        if (spec.is_string()) return AudioClip::LoadFile(spec.get<std::string>(), contentDir, error);
        if (spec.is_object()) return AudioClip::Generate(spec, error);
        error = "expected a sound path or a generator object";
        return nullptr;
      });
}

}  // namespace hb
