// What a new engine is told about the run: where content and data live, which
// platform and application it reports, and whether a window is around.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#ifndef HB_VERSION
#define HB_VERSION "0.0.0"
#endif

namespace hb {

inline constexpr std::string_view kDefaultPlatform = "Android";
inline constexpr std::string_view kDefaultAppId = "com.hoofbeat.game";

struct EngineConfig {
  std::string contentDir;
  std::vector<std::string> sceneDirs;  // searched before content/scenes
  std::string dataDir;                 // empty: nothing written to disk
  std::string platform{kDefaultPlatform};
  std::string appId{kDefaultAppId};
  std::string appVersion = HB_VERSION;
  bool headless = true;
  bool echoLog = true;
};

}  // namespace hb
