/*
 * Defines the pure virtual destructor that derived widgets need and registers the interactable
 * switch.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

Selectable::~Selectable() = default;

HB_REGISTER(Selectable) {
  t.Field("interactable", &Selectable::interactable).Method("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace hb
