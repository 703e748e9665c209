/*
 * Plays one AudioSource on a headless back end while the test steps frames of 1/60 s, so that the
 * end of a sound can be checked to the frame. The fixture loads a scene whose source starts by
 * itself; its half-second clip lasts 30 frames. Play requests pass from the source to AudioService
 * and on to the back end, and the checks look at all three: the playing state and time, the voice
 * count, and the volume that arrives. The later tests swap the back end and ask for the playing
 * state through a scenario step.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using test::TestEngine;

// A source with a generated half-second clip that starts when the scene wakes.
class AudioSourceTest : public ::testing::Test {
 protected:
  // The value of loop goes into the scene text here, so a derived fixture has to set it before
  // calling this.
  void SetUp() override {
    ASSERT_TRUE(t.Load(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "fields": {
        "clip": {"generate": "tone", "seconds": 0.5, "frequency": 440}, "loop": )" +
                       std::string(loop ? "true" : "false") + R"(}}]}]})"));
    src = t.Get<AudioSource>("/Speaker");
    ASSERT_NE(src, nullptr);
  }
  HeadlessAudioBackend& backend() {
    // The cast is unchecked: it holds only while the installed back end is a HeadlessAudioBackend
    // or derives from it.
    return static_cast<HeadlessAudioBackend&>(t.engine().Get<AudioService>()->backend());
  }

  bool loop = false;
  TestEngine t;
  // Borrowed from the loaded scene; not to be used once its object is destroyed.
  AudioSource* src = nullptr;
};

TEST_F(AudioSourceTest, PlaysForExactlyTheClipLengthOnUnscaledTime) {
  ASSERT_NEAR(src->clip->length(), 0.5, 1e-9);
  EXPECT_TRUE(src->isPlaying());  // playOnAwake
  Time::SetTimeScale(0);          // sound keeps real time, whatever the game does
  // One frame short of the clip's 30.
  t.Frames(29);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 29 / 60.0, 1e-4);
  t.Frame();
  EXPECT_FALSE(src->isPlaying());
  // A voice that has ended is dropped from the service, not just reported as silent.
  EXPECT_EQ(t.engine().Get<AudioService>()->voiceCount(), 0u);

  src->Play();  // again, from the start
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0, 1e-9);
}

class LoopingSourceTest : public AudioSourceTest {
 protected:
  void SetUp() override {
    loop = true;
    AudioSourceTest::SetUp();
  }
};

TEST_F(LoopingSourceTest, LoopKeepsPlayingAndWrapsItsTime) {
  // 75 frames are two and a half laps of 0.5 s, so the time within the lap is 0.25 s.
  t.Frames(75);  // 1.25 s
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.25, 1e-4);
  src->loop = false;  // followed at the next frame: this lap is the last
  // Half a lap is left, 15 frames: after 14 it still sounds, and the next one ends it.
  t.Frames(14);
  EXPECT_TRUE(src->isPlaying());
  t.Frame();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTimeAndUnPauseResumes) {
  t.Frames(12);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  // More than three clip lengths, none of which may count. Playback goes on from frame 12, 0.2 s,
  // and 17 + 1 more frames make up the 30.
  t.Frames(100);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.2, 1e-4);
  t.Frames(17);
  EXPECT_TRUE(src->isPlaying());
  t.Frames(1);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySoundWithoutStoppingIt) {
  t.Frames(6);
  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  t.Frames(120);
  // Unlike Pause() on the source, the listener's pause leaves isPlaying() true.
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.1, 1e-4);
  AudioListener::SetPause(false);
  // With the 6 frames before the pause this makes 30.
  t.Frames(24);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, OneShotOverlapsTheClipAndEndsAfterItsOwnLength) {
  // Starts beside the clip already playing: two voices up to frame 30, then the one-shot alone up
  // to frame 60.
  src->PlayOneShot(AudioClip::Silence(1.0), 0.5f);
  t.Frames(30);  // the clip is over, the one-shot is not
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(t.engine().Get<AudioService>()->voiceCount(), 1u);
  t.Frames(30);
  EXPECT_FALSE(src->isPlaying());

  src->PlayOneShot(AudioClip::Silence(1.0));
  src->Stop();  // takes the one-shots too
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
  t.Frames(10);
  src->gameObject()->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  src->Play();  // an inactive source stays silent
  EXPECT_FALSE(src->isPlaying());
  src->gameObject()->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  // Enabling starts from the beginning; the 10 frames played before are not picked up again.
  EXPECT_NEAR(src->time(), 0, 1e-9);

  src->SetEnabled(false);
  EXPECT_FALSE(src->isPlaying());
  // With the flag off the source stays silent when enabled, so it was the flag that started it
  // above.
  src->playOnAwake = false;
  src->SetEnabled(true);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioSourceTest, AnotherClipStopsTheOnePlaying) {
  t.Frames(3);
  src->clip = AudioClip::Silence(2.0);
  // The source reports the change at once, before the next frame.
  EXPECT_FALSE(src->isPlaying());
  t.Frame();
  EXPECT_EQ(t.engine().Get<AudioService>()->voiceCount(), 0u);
  src->Play();
  // Twice the length of the old clip but only half of the new one, so the new one must be what
  // sounds.
  t.Frames(60);
  EXPECT_TRUE(src->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachTheBackEnd) {
  src->PlayOneShot(AudioClip::Silence(1.0), 0.5f);
  // Starts the clip anew with a later voice id than the one-shot's, so the scan by rising id meets
  // the one-shot first.
  src->Play();
  src->volume = 0.8f;  // followed at the next frame
  t.Frame();
  std::vector<float> heard;
  for (VoiceId id = 1; id < 10; ++id)
    if (backend().IsPlaying(id)) heard.push_back(backend().volume(id));
  ASSERT_EQ(heard.size(), 2u);
  // The one-shot's own 0.5 is multiplied by the source's 0.8; the clip has the source's volume
  // alone.
  EXPECT_NEAR(heard[0], 0.4f, 1e-6);
  EXPECT_NEAR(heard[1], 0.8f, 1e-6);

  src->mute = true;
  t.Frame();
  for (VoiceId id = 1; id < 10; ++id) {
    if (backend().IsPlaying(id)) {
      EXPECT_EQ(backend().volume(id), 0.0f);
    }
  }

  AudioListener::SetVolume(3);  // clamped
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(0.25f);
  // The master volume arrives without a frame in between, unlike the volume of a source.
  EXPECT_EQ(backend().masterVolume(), 0.25f);
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsVoices) {
  t.world().Destroy(src->gameObject());
  t.Frame();
  // Only the back end and the service are asked from here on, as src went with its object.
  EXPECT_EQ(backend().voiceCount(), 0u);
  EXPECT_EQ(t.engine().Get<AudioService>()->voiceCount(), 0u);
}

// A device back end as the windowed host would install it.
class RecordingBackend : public HeadlessAudioBackend {
 public:
  explicit RecordingBackend(std::vector<std::string>& journal) : journal_(journal) {}
  void Start(VoiceId id, const AudioClip& clip, float volume, bool loop) override {
    journal_.push_back("start " + std::to_string(clip.frameCount()) + (loop ? " loop" : ""));
    // Still passed on, because the base class keeps track of which voices play.
    HeadlessAudioBackend::Start(id, clip, volume, loop);
  }
  void SetGlobalPause(bool paused) override {
    journal_.push_back(paused ? "pause" : "resume");
    HeadlessAudioBackend::SetGlobalPause(paused);
  }

 private:
  std::vector<std::string>& journal_;
};

TEST_F(LoopingSourceTest, SwappedBackEndTakesOverFromTheHeadlessOne) {
  std::vector<std::string> journal;
  t.engine().Get<AudioService>()->SetBackend(std::make_unique<RecordingBackend>(journal));
  EXPECT_FALSE(src->isPlaying());  // voices of the old back end are gone
  src->Play();
  AudioListener::SetPause(true);
  t.Frames(200);
  EXPECT_TRUE(src->isPlaying());
  // The new back end is told the current pause state when installed, hence "resume" before any
  // sound. The loop is started once, however many frames pass; 11025 frames are 0.5 s at 22050 Hz.
  EXPECT_EQ(journal, (std::vector<std::string>{"resume", "start 11025 loop", "pause"}));
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

TEST_F(AudioSourceTest, ScenarioStepChecksWhatIsSounding) {
  ScenarioContext ctx{t.engine(), [&](int n) { t.Frames(n); }};
  std::string err;
  // A failed check and a malformed line both give false here; the error text tells them apart.
  auto step = [&](const char* line) { return ScenarioSteps::Run(ctx, line, err) == ScenarioSteps::Outcome::kPassed; };
  EXPECT_TRUE(step("expect-playing /Speaker true")) << err;
  EXPECT_FALSE(step("expect-playing /Speaker false"));
  EXPECT_EQ(err, "expect-playing /Speaker: expected false, found true");
  t.Frames(30);
  EXPECT_TRUE(step("expect-playing /Speaker false")) << err;
  // A missing object is an error even when silence is expected, or a mistyped path would pass
  // unnoticed.
  EXPECT_FALSE(step("expect-playing /Nowhere false"));
  EXPECT_EQ(err, "expect-playing: no object at /Nowhere");
  EXPECT_FALSE(step("expect-playing /Speaker yes"));
  EXPECT_NE(err.find("usage"), std::string::npos);
}

}  // namespace
}  // namespace hb
