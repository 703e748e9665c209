// Starts the game in the host its settings ask for and runs it to the end.
#pragma once

#include "app/Settings.h"

namespace hb {

// Returns the process exit code.
int RunGame(const Settings& settings);

}  // namespace hb
