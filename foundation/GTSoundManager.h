// The one sound manager of the run: a music channel and an effects channel
// playing the game's fixed set of clips, obeying the two mute switches.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Enum.h"
#include "engine/core/Reflection.h"

namespace hb {

class GTSoundManager : public Component {
  HB_COMPONENT(GTSoundManager)
 public:
  enum class SoundName : int32_t {
    MMMUSIC = 0,
    GPMusic = 1,
    BTNClickSFX = 2,
    GameOverSFX = 3,
    GameCmpltSFX = 4,
    ScreamSoundSFX = 5,
    TypingSoundSFX = 6,
    PurchaseSFX = 7,
  };

  static inline Ref<GTSoundManager> instance_;

  Ref<AudioSource> _audioSource;        // music; designer-set
  Ref<AudioSource> audioSource_Sounds;  // effects; the channel on this object
  std::shared_ptr<AudioClip> MMMusic;
  std::shared_ptr<AudioClip> GPMusic;
  std::shared_ptr<AudioClip> BTNClickSFX;
  std::shared_ptr<AudioClip> GameOverSFX;
  std::shared_ptr<AudioClip> GameCmpltSFX;
  std::shared_ptr<AudioClip> ScreamSoundSFX;
  std::shared_ptr<AudioClip> TypingSoundSFX;
  std::shared_ptr<AudioClip> PurchaseSFX;

  // Music loops and is selected even while muted, so unmuting later starts
  // the right clip. Effects play one at a time; the typing sound is not
  // restarted while it plays.
  void PlayMusic(SoundName name);
  void StopMusic();
  void StopSound();

  // For callers: the live manager, or null when there is none.
  static GTSoundManager* Live() { return instance_.get(); }
  // Plays `name` when a manager is live; the game runs silent otherwise.
  static void PlayIfLive(SoundName name);

  void Awake() override;
  void Start() override;

 private:
  void PlayEffect(const std::shared_ptr<AudioClip>& clip, bool restartWhilePlaying);
};

HB_ENUM_NAMES(GTSoundManager::SoundName, MMMUSIC, GPMusic, BTNClickSFX, GameOverSFX, GameCmpltSFX, ScreamSoundSFX,
              TypingSoundSFX, PurchaseSFX)

}  // namespace hb
