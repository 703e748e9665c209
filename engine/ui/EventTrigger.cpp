#include "engine/ui/EventTrigger.h"

namespace hb {

HB_REGISTER(EventTrigger) {
  t.Field("onPointerDown", &EventTrigger::onPointerDown).Field("onPointerUp", &EventTrigger::onPointerUp);
}

}  // namespace hb
