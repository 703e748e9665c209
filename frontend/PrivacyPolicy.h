// The privacy-policy consent screen: Accept, then OK, once. A later start
// goes straight to the menu behind the loading screen.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class Animation;
class Button;

class PrivacyPolicy : public Component {
  HB_COMPONENT(PrivacyPolicy)
 public:
  std::string privacyPolicyLink;
  Ref<Button> acceptBTN;
  Ref<Button> ok_BTN;
  Ref<GameObject> loading;
  // The looping attention animations of the two buttons, found at start.
  Ref<Animation> accept_UI_Anim;
  Ref<Animation> ok_UI_Anim;

  void AcceptBTN();
  void OkBTN();
  void OpenPrivacyPolicyLink();

  void Start() override;

 private:
  void Initialize();
  Task changeScene();
};

}  // namespace hb
