// How one run of the game is set up. Each value comes from the command line,
// else from the environment (HOOFBEAT_ + the flag's name in capitals, '-' as
// '_', e.g. HOOFBEAT_DATA_DIR), else from its default.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

struct Settings {
  using Environment = std::map<std::string, std::string>;

  bool help = false;            // --help: print HelpText() and exit
  bool hasWindowCheck = false;  // --has-window: exit 0 when a window could be opened
  bool headless = false;        // default: true unless a display is set in the environment
  std::string scene;            // empty: first of the build order
  std::vector<std::string> scenes;  // extra scene directories, searched first
  std::string script;
  std::optional<int> frames;
  std::optional<double> seconds;
  double frameDt = 1.0 / 60.0;
  std::string dataDir;          // default: $XDG_DATA_HOME/hoofbeat or ~/.local/share/hoofbeat
  std::string contentDir;       // default: given by the caller
  std::string platform = "Android";
  std::string appId = "com.hoofbeat.game";
  std::string appVersion;       // default: the build's version
  std::optional<std::string> domain;  // DomainName member; when set, replaces the scene's choice
  std::map<std::string, std::string> domainUrls;  // member name -> base URL ending in '/'
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;

  // Null on a bad command line or environment, with the reason in `error`.
  static std::optional<Settings> Parse(int argc, const char* const* argv, const Environment& env,
                                       std::string* error, std::string_view defaultContentDir = {});
  // The same, with the process's own environment.
  static std::optional<Settings> FromProcess(int argc, const char* const* argv, std::string* error,
                                             std::string_view defaultContentDir = {});
  static Environment ProcessEnvironment();

  // One line per option: the flag, what it does, its default.
  static std::string HelpText(std::string_view defaultContentDir = {});
};

}  // namespace hb
