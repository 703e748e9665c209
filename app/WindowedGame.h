// The windowed game, apart from the headless one so that only a windowed run
// loads the window, GL, audio and UI libraries. On the desktop it is built as
// a module beside the executable (see WindowedModule.h); the browser build
// links it in.
#pragma once

#include "app/Settings.h"

namespace hb {

// Returned when no window could be opened: the caller runs headless.
constexpr int kNoWindow = -1;

// Opens a window (the --window-check probe only tries one) and runs the game
// in it to the end. The process exit code, or kNoWindow.
int RunWindowedGame(const Settings& settings);

using RunWindowedGameFn = int (*)(const Settings&);

}  // namespace hb

// The module's one entry point.
extern "C" hb::RunWindowedGameFn HbWindowedGameEntry();
