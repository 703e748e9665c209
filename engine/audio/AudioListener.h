// The ears of the scene. Its statics pause every sound at once (the game's
// pause menu) and set the master volume; the component itself only marks
// where the listener is.
#pragma once

#include "engine/core/Reflection.h"

namespace hb {

class AudioListener : public Component {
  HB_COMPONENT(AudioListener)
 public:
  static void SetPause(bool paused);
  static bool pause();
  static void SetVolume(float volume);  // 0..1
  static float volume();
};

}  // namespace hb
