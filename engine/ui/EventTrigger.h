// Calls wired to a pointer going down on the object and coming up again,
// for hold-to-act controls such as a Run button.
#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/UiEvent.h"

namespace hb {

class EventTrigger : public Component {
  HB_COMPONENT(EventTrigger)
 public:
  UiEvent onPointerDown;
  UiEvent onPointerUp;  // also when the pointer leaves the object before coming up
};

}  // namespace hb
