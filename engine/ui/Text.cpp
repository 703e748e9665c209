/*
 * Registers the text, font size and alignment on top of Graphic's fields.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeBuilder.h"

namespace hb {

HB_REGISTER(Text) {
  t.Base<Graphic>().Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

}  // namespace hb
