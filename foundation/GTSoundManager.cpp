/*
 * Plays the clips over two sources: looping music on _audioSource and one-shot effects on
 * audioSource_Sounds. PlayMusic is the entry for both and sorts a name to its source, while
 * PlayIfLive wraps it for callers that cannot count on a manager being there. The mute preferences
 * are read at the moment of a play, so changing a switch does not by itself start or stop anything
 * here.
 */
#include "foundation/GTSoundManager.h"

#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/Constants.h"
#include "foundation/SingleInstance.h"

namespace hb {

void GTSoundManager::Awake() { ClaimInstance(instance_, this, SingletonVariant::SurvivesDuplicatesRemoved); }

// Replaces whatever audioSource_Sounds held before with the source on this object. While that
// reference is empty, PlayEffect returns without a sound.
void GTSoundManager::Start() { audioSource_Sounds = GetComponent<AudioSource>(); }

void GTSoundManager::PlayIfLive(SoundName name) {
  if (GTSoundManager* m = Live()) m->PlayMusic(name);
}

void GTSoundManager::PlayMusic(SoundName name) {
  switch (name) {
    case SoundName::MMMUSIC:
    case SoundName::GPMusic: {
      AudioSource* music = _audioSource.get();
      if (!music) return;
      music->clip = name == SoundName::MMMUSIC ? MMMusic : GPMusic;
      music->loop = true;
      if (PlayerPrefs::GetInt(Constants::kKEYISMUSICMUTE, 0) == 0) music->Play();
      return;
    }
    case SoundName::BTNClickSFX: return PlayEffect(BTNClickSFX, true);
    case SoundName::GameOverSFX: return PlayEffect(GameOverSFX, true);
    case SoundName::GameCmpltSFX: return PlayEffect(GameCmpltSFX, true);
    case SoundName::ScreamSoundSFX: return PlayEffect(ScreamSoundSFX, true);
    case SoundName::TypingSoundSFX: return PlayEffect(TypingSoundSFX, false);
    case SoundName::PurchaseSFX: return PlayEffect(PurchaseSFX, true);
  }
}

void GTSoundManager::PlayEffect(const std::shared_ptr<AudioClip>& clip, bool restartWhilePlaying) {
  AudioSource* fx = audioSource_Sounds.get();
  if (!fx) return;
  // A new clip on the channel cuts the one that was sounding.
  fx->clip = clip;
  fx->loop = false;
  // Checked after the clip is assigned, so a muted effect still takes over the channel but stays
  // silent.
  if (PlayerPrefs::GetInt(Constants::kKEYISSOUNDMUTE, 0) != 0) return;
  // The channel can still be sounding here only with the clip it already had, so a typing sound
  // asked for again runs on instead of starting over.
  if (!restartWhilePlaying && fx->isPlaying()) return;
  fx->Play();
}

void GTSoundManager::StopMusic() {
  if (AudioSource* music = _audioSource.get()) music->Stop();
}

void GTSoundManager::StopSound() {
  if (AudioSource* fx = audioSource_Sounds.get()) fx->Stop();
}

HB_REGISTER(GTSoundManager) {
  t.Field("_audioSource", &GTSoundManager::_audioSource)
      .Field("audioSource_Sounds", &GTSoundManager::audioSource_Sounds)
      .Field("MMMusic", &GTSoundManager::MMMusic)
      .Field("GPMusic", &GTSoundManager::GPMusic)
      .Field("BTNClickSFX", &GTSoundManager::BTNClickSFX)
      .Field("GameOverSFX", &GTSoundManager::GameOverSFX)
      .Field("GameCmpltSFX", &GTSoundManager::GameCmpltSFX)
      .Field("ScreamSoundSFX", &GTSoundManager::ScreamSoundSFX)
      .Field("TypingSoundSFX", &GTSoundManager::TypingSoundSFX)
      .Field("PurchaseSFX", &GTSoundManager::PurchaseSFX);
  t.Method("PlayMusic", &GTSoundManager::PlayMusic)
      .Method("StopMusic", &GTSoundManager::StopMusic)
      .Method("StopSound", &GTSoundManager::StopSound);
}

}  // namespace hb
