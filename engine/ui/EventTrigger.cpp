/*
 * Registers the two pointer events as named fields of the component's type.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

HB_REGISTER(EventTrigger) {
  t.Field("onPointerDown", &EventTrigger::onPointerDown).Field("onPointerUp", &EventTrigger::onPointerUp);
}

}  // namespace hb
