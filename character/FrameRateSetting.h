// The player's frame-rate switch. In the settings it flips the stored choice
// and shows it on an indicator; in a mission it shows or hides the frame-rate
// label by that choice. Off unless the player turned it on.
#pragma once

#include <memory>

#include "engine/core/Reflection.h"

namespace hb {

class Image;
class Sprite;
class Text;

class FrameRateSetting : public Component {
  HB_COMPONENT(FrameRateSetting)
 public:
  static constexpr const char* kKey = "ShowFPS";  // 1: show the label

  Ref<Image> indicator;          // settings: the switch's picture
  std::shared_ptr<Sprite> onSprite;
  std::shared_ptr<Sprite> offSprite;
  Ref<Text> stateText;            // settings, optional: "ON" or "OFF" beside the picture
  Ref<GameObject> label;         // mission: the frame-rate label's object

  static bool IsOn();
  void Toggle();

  void Start() override;

 private:
  void Show();
};

}  // namespace hb
