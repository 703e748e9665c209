/*
 * Publishes TriggerAction's auto-start flag, prompt text and alignment target to reflection under
 * their member names.
 */
#include "engine/kit/character/TriggerAction.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

HB_REGISTER(TriggerAction) {
  t.Field("autoAction", &TriggerAction::autoAction)
      .Field("message", &TriggerAction::message)
      .Field("target", &TriggerAction::target);
}

}  // namespace hb
