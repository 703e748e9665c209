/*
 * Defines the pure virtual destructor, which derived destructors still call, and registers the
 * shared fields.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

Graphic::~Graphic() = default;

HB_REGISTER(Graphic) { t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget); }

}  // namespace hb
