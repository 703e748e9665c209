// The game-mode panel: free or challenge mode, then on to the bus selection.
#pragma once

#include <memory>

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

namespace hb {

class Image;
class SharedContent;

class GameModesController : public Component {
  HB_COMPONENT(GameModesController)
 public:
  Ref<SharedContent> sharedContent;
  Ref<Image> freeModeImg;
  Ref<Image> chellangeModeImg;
  std::shared_ptr<Sprite> freeModeSpriteSelected;
  std::shared_ptr<Sprite> chellangeModeSpriteSelected;
  std::shared_ptr<Sprite> freeModeSpriteNormal;       // the images' own, taken at start
  std::shared_ptr<Sprite> chellangeModeSpriteNormal;
  bool isModeSelected = false;
  Ref<GameObject> chooseModeHint;  // optional: shown when Next is pressed before a mode is chosen

  void selectGameMode(int mode);
  void openVehicalSelections();
  void openMainMenu();

  void Start() override;
};

}  // namespace hb
