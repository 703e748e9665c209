// The scenes the game loads by name.
#pragma once

namespace hb {

class SceneNames {
 public:
  SceneNames() = delete;

  static constexpr const char* MainMenu = "MainMenu";
  static constexpr const char* VehicleSelection = "VehicleSelection";  // the character shop
  static constexpr const char* GamePlay = "GamePlay";
};

}  // namespace hb
