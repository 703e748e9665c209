// Finds the windowed game. On the desktop it is a module beside the executable
// (in its build folder) or in the installed library folder, loaded only for a
// windowed run, so that headless runs, scenarios and --help never load the
// window, GL, audio and UI libraries. The folders come from the running
// executable itself, never from the working directory or the environment:
// nothing outside picks the code that runs.
#pragma once

#include <string>

#include "app/WindowedGame.h"

namespace hb {

// The entry point, or null with `why` set.
RunWindowedGameFn LoadWindowedGame(std::string& why);

}  // namespace hb
