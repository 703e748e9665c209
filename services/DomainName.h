// Which of the publisher's configuration servers the game talks to.
#pragma once

#include <cstdint>

#include "engine/core/Enum.h"

namespace hb {

enum class DomainName : int32_t { NONE = 0, TARVO_DOT_COM = 1, MERIX_DOT_COM = 2, SOLAN_DOT_COM = 3, BRUNE_DOT_COM = 4 };
HB_ENUM_NAMES(DomainName, NONE, TARVO_DOT_COM, MERIX_DOT_COM, SOLAN_DOT_COM, BRUNE_DOT_COM)

}  // namespace hb
