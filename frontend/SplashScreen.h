// The first picture of the app: hides the banner and the native rectangle,
// waits `changeAfter` seconds and loads `nextScene`.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb::FScript {

class SplashScreen : public Component {
  HB_COMPONENT(SplashScreen)
 public:
  std::string nextScene = "MainMenu";
  float changeAfter = 1;  // seconds, scaled time

  void Start() override;

 private:
  Task changeScene();
};

}  // namespace hb::FScript
