#include "gameplay/GameStat.h"

namespace hb {

HB_REGISTER(GameStat) {}
HB_STATIC_FIELD(GameStat, Dummy);

}  // namespace hb
