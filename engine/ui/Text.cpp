#include "engine/ui/Text.h"

namespace hb {

HB_REGISTER(Text) {
  t.Base<Graphic>().Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

}  // namespace hb
