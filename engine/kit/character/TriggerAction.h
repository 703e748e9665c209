// Marks a context-action object (a ledge, a step, a fence to jump, a ladder
// end) for the character controller: the prompt it shows and the point the
// action lines the character up with. No behaviour of its own.
#pragma once

#include <string>

#include "engine/core/Reflection.h"

namespace hb {

class TriggerAction : public Component {
  HB_COMPONENT(TriggerAction)
 public:
  bool autoAction = false;  // starts at once, without the button or a prompt
  std::string message;      // the prompt while the action is available
  Ref<GameObject> target;   // where the action's animation aligns the character
};

}  // namespace hb
