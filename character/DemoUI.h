// The demo panel of the footstep scenes: what the footstep system sees (on a
// terrain or not, and the texture's name), R to start the scene again, and
// the buttons that switch between the two demo scenes.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class SmartFootstepSystem;
class Text;

class DemoUI : public Component {
  HB_COMPONENT(DemoUI)
 public:
  Ref<SmartFootstepSystem> footstepManager;
  Ref<Text> onTerrain;
  Ref<Text> currentTexture;

  std::string OnTerrain() const;       // "True" or "False"
  std::string CurrentTexture() const;  // the texture's file name without extension; empty without one
  void LoadFPS();
  void LoadTPS();

  void Start() override;
  void Update() override;
};

}  // namespace hb
