// The instruction the instruction character says when the player walks into
// an instruction zone: the level's text types itself on the character's text
// element, and the close button gives the controls back.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace hb {

class Text;
class UIAnimator;

class GiveInstruction : public Component {
  HB_COMPONENT(GiveInstruction)
 public:
  Ref<UIAnimator> uiAnimator;  // the close button's show; enabled once typed
  std::string message;
  Ref<Text> textComp;          // the element on this object
  std::vector<std::string> GuideInst;  // by level
  Ref<GameObject> PenguinImage;
  Ref<GameObject> AttackButton;
  Ref<GameObject> RunButton;
  Ref<GameObject> MoveJoystick;
  Ref<GameObject> TrackPad;
  Ref<GameObject> MiniMap;
  Ref<GameObject> ObjImage;

  void Cross();

  void Awake() override;
  void Start() override;
};

}  // namespace hb
