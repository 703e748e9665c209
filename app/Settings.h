// How one run of the game is set up. Each value comes from the command line,
// else from the environment (HOOFBEAT_ + the flag's name in capitals, '-' as
// '_', e.g. HOOFBEAT_DATA_DIR), else from its default.
//
// The values the engine, the publisher services and the window take are kept
// in their own config structs, so they are handed over whole.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/GlWindow.h"
#include "engine/core/EngineConfig.h"
#include "services/OrtoServiceSettings.h"

namespace hb {

struct Settings {
  using Environment = std::map<std::string, std::string>;

  bool help = false;            // --help: print HelpText() and exit
  bool hasWindowCheck = false;  // --has-window: exit 0 when a window could be opened
  std::string scene;            // empty: first of the build order
  std::string script;
  std::optional<int> frames;
  std::optional<double> seconds;
  double frameDt = 1.0 / 60.0;
  // --content, --scenes, --data-dir, --platform, --app-id, --app-version and
  // --headless (default: true unless a display is set in the environment).
  EngineConfig engine;
  OrtoServiceSettings services;  // --domain, --domain-url
  WindowSpec window;             // --window, --fullscreen

  // Null on a bad command line or environment, with the reason in `error`.
  static std::optional<Settings> Parse(int argc, const char* const* argv, const Environment& env, std::string* error,
                                       std::string_view defaultContentDir = {});
  // The same, with the process's own environment.
  static std::optional<Settings> FromProcess(int argc, const char* const* argv, std::string* error,
                                             std::string_view defaultContentDir = {});
  static Environment ProcessEnvironment();

  // One line per option: the flag, what it does, its default.
  static std::string HelpText(std::string_view defaultContentDir = {});
};

}  // namespace hb
