// A frame-rate label drawn over the screen: "FPS :60", measured every 0.6 s
// of game time, or "Pause" while time does not run at its normal rate.
#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/GUI.h"

namespace hb {

class fps3 : public Component {
  HB_COMPONENT(fps3)
 public:
  std::string label;
  float count = 0;                 // frames a second, as last measured
  GUIRect recc{5, 40, 100, 25};    // screen pixels from the top left
  GUIStyle gui1;

  Task FPS();

  void Start() override;
  void OnGUI() override;
};

}  // namespace hb
