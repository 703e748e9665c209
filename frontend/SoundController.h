// A second, simpler sound player for scene buttons and events: menu and
// gameplay music, three button sounds, and pause, resume and volume. It
// follows the player's switches of the settings panel: no music while
// `Music` is muted, no button sounds while `sound` is muted.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"

namespace hb {

class SoundController : public Component {
  HB_COMPONENT(SoundController)
 public:
  std::shared_ptr<AudioClip> bgMainMenu;
  std::shared_ptr<AudioClip> bgGameplay;
  std::shared_ptr<AudioClip> normalBtn;
  std::shared_ptr<AudioClip> playBtn;
  std::shared_ptr<AudioClip> success;
  Ref<AudioSource> audioSourceBG;
  Ref<AudioSource> audioSourceSuccess;
  Ref<AudioSource> audioSource;  // the channel on this object, taken at start

  void pauseBGSound();
  void resumeBGSound();
  void setBGSound(float volume);
  void playBGMainMenu();
  void playBGGamePlay();
  void normalBtnSound();
  void playBtnSound();
  void successSound();

  // Music on: the settings panel's switch reads 0.
  static bool MusicOn();
  // Sounds on: `Sound` (never written, default 1) is 1 and the effects switch reads 0.
  static bool SoundsOn();

  void Start() override;
  void Update() override;

 private:
  void PlayOn(const Ref<AudioSource>& channel, const std::shared_ptr<AudioClip>& clip, const char* field);
};

}  // namespace hb
