// hoofbeat: the game. Headless for tests and scenarios, windowed for play.
#include <cstdio>

#include "app/Game.h"
#include "app/InstallLayout.h"
#include "app/Settings.h"

int main(int argc, char** argv) {
  // Whole lines to a pipe, so that an error line cannot land inside one.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::string error;
  const std::string content = hb::DefaultContentDir();
  auto settings = hb::Settings::FromProcess(argc, argv, &error, content);
  if (!settings) {
    std::fprintf(stderr, "hoofbeat: %s\nRun 'hoofbeat --help' for the options.\n", error.c_str());
    return 2;
  }
  if (settings->help) {
    std::fputs(hb::Settings::HelpText(content).c_str(), stdout);
    return 0;
  }
  return hb::RunGame(*settings);
}
