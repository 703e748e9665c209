/*
 * Checks how the sound manager shares work between a music channel and an effects channel, how the
 * mute settings in PlayerPrefs hold sounds back, and how one manager outlives scene loads. The
 * fixture loads a scene with generated tones, runs a frame and keeps raw pointers to the manager
 * and both channels. Tests then call PlayMusic and let engine time pass before they look at clip,
 * loop, isPlaying and time. A last test runs with no manager at all.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/GTSoundManager.h"
#include "support/TestEngine.h"

namespace hb {
namespace {

using Sound = GTSoundManager::SoundName;

// The effects channel sits on the manager's object, the music channel on a
// child, so both survive scene loads with the manager.
constexpr const char* kScene = R"({"objects": [
  {"name": "Sound",
   "components": [
     {"type": "AudioSource", "fields": {"playOnAwake": false}},
     {"type": "GTSoundManager", "fields": {
        "_audioSource": "/Sound/Music#AudioSource",
        "MMMusic": {"generate": "tone", "seconds": 30, "frequency": 220},
        "GPMusic": {"generate": "tone", "seconds": 30, "frequency": 330},
        "BTNClickSFX": {"generate": "tone", "seconds": 0.2, "frequency": 880},
        "TypingSoundSFX": {"generate": "tone", "seconds": 3, "frequency": 660}}}],
   "children": [{"name": "Music", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]}]}
]})";

class GTSoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // instance_ is static and outlives each test's engine, so it is cleared before the load and
    // again in TearDown; otherwise a manager from an earlier test could be taken for the live one.
    GTSoundManager::instance_.reset();
    ASSERT_TRUE(t.Load(kScene));
    t.Frame();  // the manager takes its effects channel on its first frame
    manager = GTSoundManager::Live();
    ASSERT_NE(manager, nullptr);
    music = manager->_audioSource.get();
    fx = manager->audioSource_Sounds.get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(fx, nullptr);
    // The tests tell music from effects by channel, so their checks would mean nothing if both
    // pointers named the same source.
    ASSERT_NE(music, fx);
  }
  void TearDown() override { GTSoundManager::instance_.reset(); }

  test::TestEngine t;
  GTSoundManager* manager = nullptr;
  AudioSource* music = nullptr;
  AudioSource* fx = nullptr;
};

TEST_F(GTSoundManagerTest, MutedMusicIsSelectedAndLoopedButNotStarted) {
  // A value of 1 under "Music" mutes; 0 lifts it again.
  PlayerPrefs::SetInt("Music", 1);
  manager->PlayMusic(Sound::GPMusic);
  t.Frame();
  EXPECT_EQ(music->clip, manager->GPMusic);
  EXPECT_TRUE(music->loop);
  EXPECT_FALSE(music->isPlaying());

  // Starting the channel later plays the music that was selected.
  PlayerPrefs::SetInt("Music", 0);
  // Play is called on the channel itself, not through the manager, so the clip can only come from
  // the PlayMusic call made while muted.
  music->Play();
  t.Frame();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip, manager->GPMusic);
}

TEST_F(GTSoundManagerTest, UnmutedMusicStartsLooping) {
  manager->PlayMusic(Sound::MMMUSIC);
  t.RunSeconds(1);
  EXPECT_EQ(music->clip, manager->MMMusic);
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(GTSoundManagerTest, TypingSoundIsNotRestartedWhilePlayingAndAClickReplacesIt) {
  manager->PlayMusic(Sound::TypingSoundSFX);
  t.RunSeconds(1);
  ASSERT_TRUE(fx->isPlaying());
  // The typing tone lasts 3 seconds, so after one second it is still running and its position can
  // show whether a second request restarts it.
  const float before = fx->time();
  EXPECT_GT(before, 0.9f);

  manager->PlayMusic(Sound::TypingSoundSFX);
  t.Frame();
  EXPECT_TRUE(fx->isPlaying());
  // A restart would put the position near 0, below `before`.
  EXPECT_GT(fx->time(), before);
  EXPECT_FALSE(fx->loop);

  manager->PlayMusic(Sound::BTNClickSFX);
  t.Frame();
  EXPECT_EQ(fx->clip, manager->BTNClickSFX);
  EXPECT_TRUE(fx->isPlaying());
  // The click begins at its own start and does not inherit the position of about one second from
  // the typing sound.
  EXPECT_LT(fx->time(), 0.1f);

  // Once it has ended, the typing sound starts again.
  t.RunSeconds(0.5);
  manager->PlayMusic(Sound::TypingSoundSFX);
  t.Frame();
  EXPECT_EQ(fx->clip, manager->TypingSoundSFX);
  EXPECT_TRUE(fx->isPlaying());
}

TEST_F(GTSoundManagerTest, MutedEffectsPlayNothingButStopStillStops) {
  manager->PlayMusic(Sound::TypingSoundSFX);
  t.Frame();
  ASSERT_TRUE(fx->isPlaying());

  // The setting is changed while the sound runs, to show that StopSound works regardless of it.
  // The click afterwards is the part that muting must suppress.
  PlayerPrefs::SetInt("sound", 1);
  manager->StopSound();
  t.Frame();
  EXPECT_FALSE(fx->isPlaying());
  manager->PlayMusic(Sound::BTNClickSFX);
  t.Frame();
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(GTSoundManagerTest, UnsetClipsAndUnknownNamesPlayNothing) {
  manager->PlayMusic(Sound::GameOverSFX);  // no clip set in the scene
  // 42 stands for a value outside the names the manager knows; like the unset clip, it must leave
  // both channels idle.
  manager->PlayMusic(static_cast<Sound>(42));
  t.Frame();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_FALSE(music->isPlaying());
}

// Each reload brings another manager with it. The first must stay the live one, and the duplicates
// must go without disturbing its music. The fixture's raw pointers stay usable here only because
// the first manager and its child channel survive the loads.
TEST_F(GTSoundManagerTest, ReloadingASceneWithAManagerKeepsOneAndItsMusicRunning) {
  manager->PlayMusic(Sound::MMMUSIC);
  t.RunSeconds(2);
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(t.Load(kScene));
    t.Frames(2);
  }
  int managers = 0;
  // Adds 1 for each root object that carries a manager, so a duplicate left behind would raise the
  // count above 1.
  for (GameObject* root : t.world().roots()) managers += root->GetComponent<GTSoundManager>() != nullptr;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(GTSoundManager::Live(), manager);
  EXPECT_TRUE(music->isPlaying());
  // Two seconds had played before the reloads; a position above 1.9 rules out a restart by either
  // of them.
  EXPECT_GT(music->time(), 1.9f);

  // Asking for the same music again starts it from the beginning.
  manager->PlayMusic(Sound::MMMUSIC);
  t.Frame();
  EXPECT_LT(music->time(), 0.1f);
  EXPECT_TRUE(music->isPlaying());
}

// Uses no fixture, since SetUp would load a manager. The static reference is still cleared first
// so that nothing from another test is found.
TEST(GTSoundManagerAbsent, CallersRunSilentWithoutAManager) {
  GTSoundManager::instance_.reset();
  test::TestEngine t;
  EXPECT_EQ(GTSoundManager::Live(), nullptr);
  GTSoundManager::PlayIfLive(Sound::BTNClickSFX);  // must not crash
  t.Frame();
}

}  // namespace
}  // namespace hb
