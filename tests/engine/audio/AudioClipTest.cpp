/*
 * Builds WAV and Ogg Vorbis files in memory, by hand or with the Vorbis encoder, and feeds them to
 * the decoders of AudioClip, so that samples, rates and lengths are known beforehand. Input that
 * cannot be decoded has to give an empty result and leave a reason in the error text. Generated
 * clips take their settings from JSON and are held to the same rule. The last test goes the whole
 * way: it writes a file to the temporary directory, loads a scene that names it and plays it to
 * its end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using Bytes = std::vector<uint8_t>;

// Least significant byte first, as RIFF wants it on any host: 16 is written as the bytes 16, 0, 0,
// 0.
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Takes exactly four characters and no terminator, so a three-letter name needs its space, as in
// "fmt ".
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A WAV file as a recorder writes it, with an odd-sized chunk before the sound.
Bytes Wav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data, uint16_t format = 1) {
  Bytes b;
  PutTag(b, "RIFF");
  // Holds the place of the total size, which is known only after the last chunk and is filled in
  // at the end.
  Put32(b, 0);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, format);
  Put16(b, channels);
  Put32(b, rate);
  // Bytes per second, then bytes per frame: 8000 Hz, 2 channels and 16 bits give 32000 and 4.
  Put32(b, rate * channels * bits / 8);
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, bits);
  PutTag(b, "LIST");
  // RIFF pads an odd chunk to an even length without counting the pad. The size says 3 while 4
  // bytes follow, so a reader that skips just 3 looks for "data" one byte too early.
  Put32(b, 3);
  b.insert(b.end(), {'a', 'b', 'c', 0});  // plus the pad byte
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  // The RIFF size leaves out its own tag and size field, together 8 bytes.
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

TEST(AudioClip, ReadsSixteenBitStereoAndEightBitMonoWav) {
  std::string err;
  Bytes stereo;
  // The cast keeps the bit pattern, so -100 is stored as 0xFF9C and must come back negative.
  for (int16_t s : {100, -100, 32767, -32768}) Put16(stereo, static_cast<uint16_t>(s));
  auto a = AudioClip::FromWav(Wav(2, 8000, 16, stereo), err);
  ASSERT_TRUE(a) << err;
  EXPECT_EQ(a->channels, 2);
  EXPECT_EQ(a->frequency, 8000);
  EXPECT_EQ(a->samples, (std::vector<int16_t>{100, -100, 32767, -32768}));
  // Four samples in two channels are two frames; length counts frames.
  EXPECT_DOUBLE_EQ(a->length(), 2.0 / 8000);

  auto b = AudioClip::FromWav(Wav(1, 11025, 8, {0, 128, 255}), err);
  ASSERT_TRUE(b) << err;
  // Eight-bit WAV is unsigned with its middle at 128, so a sample becomes (v - 128) * 256: 0 gives
  // -32768, 128 gives 0 and 255 gives 127 * 256 = 32512.
  EXPECT_EQ(b->samples, (std::vector<int16_t>{-32768, 0, 32512}));
}

TEST(AudioClip, RejectsBrokenWavWithAReason) {
  Bytes good = Wav(1, 8000, 16, {1, 0, 2, 0});
  struct Case {
    const char* what;
    Bytes bytes;
    const char* reason;
  };
  Bytes noFormat = good;
  // Byte 12 follows "RIFF", the size and "WAVE", so this renames the format chunk and leaves the
  // sound without a description.
  std::memcpy(noFormat.data() + 12, "junk", 4);
  Bytes huge = Wav(1, 8000, 16, {});
  Case cases[] = {
      {"empty", {}, "not a WAV"},
      {"cut in the header", Bytes(good.begin(), good.begin() + 20), "too short"},
      {"24-bit", Wav(1, 8000, 24, {0, 0, 0}), "24-bit"},
      {"float", Wav(1, 8000, 16, {0, 0}, 3), "not PCM"},
      {"no channels", Wav(0, 8000, 16, {}), "0 channels"},
      {"no format block", noFormat, "format"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(AudioClip::FromWav(c.bytes, err)) << c.what;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
  }
  // A size field larger than the file (streamed recordings) keeps what is there.
  Bytes streamed = good;
  uint32_t big = 0xFFFFFFF0u;
  // The sound is the last 4 bytes and its size field the 4 before them. Those 4 bytes are two mono
  // 16-bit frames.
  std::memcpy(streamed.data() + streamed.size() - 8, &big, 4);
  std::string err;
  auto clip = AudioClip::FromWav(streamed, err);
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->frameCount(), 2u);
}

TEST(AudioClip, GarbageIsNoOggEither) {
  std::string err;
  // Equal bytes can't spell the "OggS" mark that opens a page, so no page is ever found.
  Bytes junk(1000, 0x4F);
  EXPECT_FALSE(AudioClip::FromOgg(junk, err));
  EXPECT_FALSE(err.empty());
}

// Tiny files whose header claims a comment of gigabytes: refused at once,
// not read for a minute with gigabytes allocated.
TEST(AudioClip, OggWithAHugeDeclaredCommentIsRefused) {
  for (const char* name :
       {"audio_ogg_vendor_length", "audio_ogg_vendor_length_slow", "audio_ogg_comment_length_negative"}) {
    std::ifstream in(std::string(HB_SOURCE_DIR) + "/fuzz/crashes/" + name, std::ios::binary);
    // An unopened file would read as empty and be refused as well, and the test would pass without
    // having checked anything.
    ASSERT_TRUE(in) << name;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string err;
    EXPECT_FALSE(AudioClip::FromOgg(bytes, err)) << name;
    EXPECT_FALSE(err.empty());
  }
}

// A real Vorbis stream of `frames` frames of a 440 Hz tone, encoded here.
Bytes EncodeOgg(int channels, int rate, int frames) {
  vorbis_info vi;
  // Setup goes from the inside out: the encoder settings fill the info, the analysis state is
  // built on the info and the block on that state.
  vorbis_info_init(&vi);
  // EXPECT, because ASSERT returns without a value and can't be used in a function that returns
  // Bytes.
  EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.5f), 0);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  ogg_packet header, comments, codebooks;
  // A decoder needs these three packets first and in this order: identification, comments,
  // codebooks.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  Bytes out;
  ogg_page page;
  auto append = [&](const ogg_page& pg) {
    out.insert(out.end(), pg.header, pg.header + pg.header_len);
    out.insert(out.end(), pg.body, pg.body + pg.body_len);
  };
  while (ogg_stream_flush(&os, &page)) append(page);
  // Runs until a page marked as the last has been written, not merely until the tone runs out.
  // 11025 frames take ten rounds of 1024 and one of 785; the next has n = 0 and closes the stream.
  for (int done = 0, eos = 0; !eos;) {
    const int n = std::min(1024, frames - done);
    if (n > 0) {
      // One array for each channel, not interleaved. The phase is counted from done + i, so the
      // wave goes on unbroken from one round to the next.
      float** buffer = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = 0.4f * std::sin(2 * std::numbers::pi_v<float> * 440.f * float(done + i) / float(rate));
      done += n;
    }
    // Writing 0 frames tells the encoder that the input has ended. Without it no packet would
    // carry the end mark and the outer loop would not finish.
    vorbis_analysis_wrote(&vd, n > 0 ? n : 0);
    // One write can yield no block or several, so each stage is drained before more sound goes in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          append(page);
          if (ogg_page_eos(&page)) eos = 1;
        }
      }
    }
  }
  // Taken down in reverse, since the block refers to the analysis state and that state to the
  // info.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

TEST(AudioClip, DecodesOggVorbisAndRefusesItsDamage) {
  const Bytes ogg = EncodeOgg(2, 22050, 11025);
  std::string err;
  auto clip = AudioClip::FromOgg(ogg, err);
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->frequency, 22050);
  // Exact although Vorbis codes whole blocks: the end position in the last page cuts off the
  // padding.
  EXPECT_EQ(clip->frameCount(), 11025u);
  // Lossy, but the tone is there: its loudness matches 0.4 of full scale.
  double power = 0;
  for (int16_t s : clip->samples) power += double(s) * s;
  // A sine has its peak divided by the root of 2 as its RMS, about 0.283 for a peak of 0.4.
  const double rms = std::sqrt(power / double(clip->samples.size())) / 32768.0;
  EXPECT_NEAR(rms, 0.4 / std::sqrt(2.0), 0.03);

  // Cut short, or with a page body damaged (its checksum no longer matches):
  // either a clean refusal or less sound, never a crash.
  for (size_t n : {size_t(0), size_t(27), ogg.size() / 3, ogg.size() - 1}) {
    Bytes cut(ogg.begin(), ogg.begin() + long(n));
    auto part = AudioClip::FromOgg(cut, err);
    if (part) {
      EXPECT_LT(part->frameCount(), 11025u) << n;
    } else {
      EXPECT_FALSE(err.empty()) << n;
    }
  }
  Bytes damaged = ogg;
  damaged[ogg.size() / 2] ^= 0x55;
  auto part = AudioClip::FromOgg(damaged, err);
  EXPECT_TRUE(part ? part->frameCount() <= 11025u : !err.empty());
}

TEST(AudioClip, GeneratorsAndTheirLimits) {
  std::string err;
  auto tone = AudioClip::Generate({{"generate", "tone"}, {"seconds", 0.25}, {"frequency", 1000}, {"sampleRate", 8000}}, err);
  ASSERT_TRUE(tone) << err;
  // 0.25 s at 8000 Hz.
  EXPECT_EQ(tone->frameCount(), 2000u);
  // A quarter period in: the sine's crest.
  EXPECT_GT(tone->samples[2], 11000);
  auto silence = AudioClip::Generate({{"generate", "silence"}, {"seconds", 2}}, err);
  ASSERT_TRUE(silence) << err;
  EXPECT_DOUBLE_EQ(silence->length(), 2.0);

  for (const char* bad : {R"({"generate": "noise", "seconds": 1})", R"({"generate": "tone", "seconds": 0})",
                          R"({"generate": "tone", "seconds": 1e9})", R"({"generate": "tone", "seconds": "long"})",
                          R"({"generate": "tone", "seconds": 1, "frequency": 20000})", R"({"seconds": 1})",
                          R"({"generate": "tone", "seconds": 1, "pitch": 2})"}) {
    // Emptied for each case, or the message of the one before would satisfy the check below.
    err.clear();
    EXPECT_FALSE(AudioClip::Generate(nlohmann::ordered_json::parse(bad), err)) << bad;
    EXPECT_FALSE(err.empty()) << bad;
  }
}

TEST(AudioClip, SceneLoadsAWavFileAndNamesAMissingOne) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("hb_audio_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  Bytes data(2 * 4410, 0);  // 0.1 s of 16-bit mono at 44.1 kHz
  Bytes file = Wav(1, 44100, 16, data);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // scene reads it. The upper-case extension must be accepted too.
  std::ofstream((dir / "beep.WAV").string(), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  test::TestEngine t;
  std::string err;
  ASSERT_TRUE(t.Load(R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": ")" +
                         (dir / "beep.WAV").string() + R"("}}]}]})",
                     &err))
      << err;
  auto* src = t.Get<AudioSource>("/S");
  ASSERT_TRUE(src && src->clip);
  EXPECT_NEAR(src->clip->length(), 0.1, 1e-9);
  // 0.1 s is six frames of 1/60 s: five leave the clip sounding, the sixth ends it.
  t.Frames(5);
  EXPECT_TRUE(src->isPlaying());
  t.Frame();
  EXPECT_FALSE(src->isPlaying());

  test::TestEngine t2;
  EXPECT_FALSE(t2.Load(R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "fields": {"clip": "audio/none.wav"}}]}]})",
                       &err));
  EXPECT_NE(err.find("audio/none.wav"), std::string::npos) << err;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hb
