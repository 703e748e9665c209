// What the game asks of the platform: quitting, opening a URL, platform and
// application names, packaged text resources and the data directory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EngineConfig.h"

namespace hb {

class Application {
 public:
  // Reads the engine's own config, which outlives it.
  explicit Application(const EngineConfig& cfg) : cfg_(cfg) {}

  // Static entry points for game code (the running engine's application).
  static void Quit();
  static bool OpenURL(std::string_view url);
  static std::string platform();
  static std::string identifier();
  static std::string version();
  static std::string persistentDataPath();
  // Text of content/resources/NAME (with or without an extension).
  static std::optional<std::string> LoadTextResource(std::string_view name);
  // Frames a second the host aims for without vsync; -1: the platform's default.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  std::optional<std::string> ReadResource(std::string_view name) const;
  // Opens http, https, mailto and market addresses only; never through a shell.
  bool Open(std::string_view url);
  // Where the windowed host hands URLs to the desktop; headless only logs them.
  std::function<void(const std::string&)> urlOpener;

  static bool IsAllowedUrl(std::string_view url);

 private:
  const EngineConfig& cfg_;
  bool quitRequested_ = false;

 public:
  int targetFps = -1;
};

}  // namespace hb
