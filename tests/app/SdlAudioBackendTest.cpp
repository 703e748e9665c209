// The mixer back end on SDL's file-writing audio driver: it runs on the real
// clock like a sound card, and what it "plays" can be read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/SdlAudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace hb {
namespace {

class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out = std::filesystem::path(::testing::TempDir()) / ("hb-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    std::string error;
    backend = SdlAudioBackend::Open(error);
    if (!backend) GTEST_SKIP() << "no disk audio driver: " << error;
  }
  void TearDown() override {
    backend.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(out);
  }

  // Advances the back end on the wall clock until `done` or `limit` seconds.
  template <class F>
  bool RunUntil(F done, double limit) {
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      auto now = std::chrono::steady_clock::now();
      backend->Advance(std::chrono::duration<double>(now - last).count());
      last = now;
      if (done()) return true;
    }
    return false;
  }

  std::filesystem::path out;
  std::unique_ptr<SdlAudioBackend> backend;
};

TEST_F(SdlAudioBackendTest, VoiceEndsAfterItsClipAndTheDeviceGetsTheSound) {
  auto clip = AudioClip::Tone(0.15, 440);
  backend->Start(1, *clip, 1.0f, false);
  EXPECT_TRUE(backend->IsPlaying(1));
  ASSERT_TRUE(RunUntil([&] { return !backend->IsPlaying(1); }, 5));
  EXPECT_EQ(backend->voiceCount(), 0u);
  EXPECT_EQ(backend->convertedClipCount(), 0u);  // freed with its last voice
  backend.reset();  // flushes and closes the file

  std::ifstream f(out, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  size_t loud = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int16_t s = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
    if (s > 3000 || s < -3000) ++loud;
  }
  EXPECT_GT(loud, 1000u) << "of " << bytes.size() / 2 << " samples written";
}

TEST_F(SdlAudioBackendTest, LoopPlaysOnUntilTurnedOffThenFinishesItsPass) {
  auto clip = AudioClip::Tone(0.1, 330);
  backend->Start(7, *clip, 0.5f, true);
  EXPECT_FALSE(RunUntil([&] { return !backend->IsPlaying(7); }, 0.4));  // four passes and more
  EXPECT_LT(backend->Time(7), 0.1 + 1e-6);
  backend->SetLoop(7, false);
  EXPECT_TRUE(RunUntil([&] { return !backend->IsPlaying(7); }, 3));
}

TEST_F(SdlAudioBackendTest, PausedVoicesHoldTheirPlaceAndStopEndsThem) {
  // Long enough that a busy machine cannot let the device play it out before the pause lands.
  auto clip = AudioClip::Tone(2.0, 550);
  backend->SetGlobalPause(true);
  backend->Start(1, *clip, 1.0f, false);
  backend->Start(2, *clip, 1.0f, false);
  EXPECT_EQ(backend->convertedClipCount(), 1u);  // one copy for both voices
  backend->SetPaused(1, true);
  RunUntil([] { return false; }, 0.5);
  EXPECT_TRUE(backend->IsPlaying(1));
  EXPECT_TRUE(backend->IsPlaying(2));
  EXPECT_DOUBLE_EQ(backend->Time(2), 0);

  backend->SetGlobalPause(false);  // voice 1 stays paused by itself
  EXPECT_TRUE(RunUntil([&] { return !backend->IsPlaying(2); }, 10));
  EXPECT_TRUE(backend->IsPlaying(1));
  EXPECT_DOUBLE_EQ(backend->Time(1), 0);
  backend->Stop(1);
  EXPECT_FALSE(backend->IsPlaying(1));
  EXPECT_EQ(backend->voiceCount(), 0u);
}

TEST_F(SdlAudioBackendTest, UnplayableClipsEndAtOnce) {
  AudioClip empty;
  AudioClip noChannels;
  noChannels.channels = 0;
  noChannels.samples.assign(100, 1000);
  AudioClip absurdRate;
  absurdRate.frequency = 10;
  absurdRate.samples.assign(100, 1000);
  VoiceId id = 1;
  for (const AudioClip* c : {&empty, &noChannels, &absurdRate}) {
    backend->Start(id, *c, 1, true);
    EXPECT_FALSE(backend->IsPlaying(id)) << id;
    ++id;
  }
  EXPECT_EQ(backend->voiceCount(), 0u);
}

TEST_F(SdlAudioBackendTest, MoreVoicesThanChannelsStillPlay) {
  auto clip = AudioClip::Tone(1, 220);
  for (VoiceId id = 1; id <= 40; ++id) backend->Start(id, *clip, 0.05f, false);
  for (VoiceId id = 1; id <= 40; ++id) EXPECT_TRUE(backend->IsPlaying(id)) << id;
}

}  // namespace
}  // namespace hb
