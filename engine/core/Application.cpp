#include "engine/core/Application.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/RunningEngine.h"
#include "engine/core/Log.h"

namespace hb {

static Application* App() {
  Engine* e = RunningEngine();
  return e ? &e->app() : nullptr;
}

void Application::Quit() {
  if (Application* a = App()) a->RequestQuit();
}
int Application::targetFrameRate() { return App() ? App()->targetFps : -1; }
void Application::SetTargetFrameRate(int fps) {
  if (Application* a = App()) a->targetFps = fps;
}
bool Application::OpenURL(std::string_view url) { return App() ? App()->Open(url) : false; }
std::string Application::platform() { return App() ? App()->cfg_.platform : std::string(kDefaultPlatform); }
std::string Application::identifier() { return App() ? App()->cfg_.appId : ""; }
std::string Application::version() { return App() ? App()->cfg_.appVersion : ""; }
std::string Application::persistentDataPath() { return App() ? App()->cfg_.dataDir : ""; }
std::optional<std::string> Application::LoadTextResource(std::string_view name) {
  return App() ? App()->ReadResource(name) : std::nullopt;
}

std::optional<std::string> Application::ReadResource(std::string_view name) const {
  // Names are plain resource names, never paths.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name.find("..") != std::string_view::npos)
    return std::nullopt;
  std::string base = cfg_.contentDir + "/resources/" + std::string(name);
  // The bare name goes first, so "level" tries level, level.json and level.txt in that order.
  for (const char* ext : {"", ".json", ".txt"}) {
    std::ifstream in(base + ext, std::ios::binary);
    if (!in) continue;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  return std::nullopt;
}

bool Application::IsAllowedUrl(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme;
  // Schemes compare in lower case, so HTTP: passes. The cast to unsigned char matters because
  // tolower is undefined for negative values.
  for (char c : url.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market";
}

bool Application::Open(std::string_view url) {
  std::string u(url);
  if (!IsAllowedUrl(u)) {
    Log::Error("OpenURL refused: " + u);
    return false;
  }
  Log::Info("OpenURL: " + u);
  // Without an opener the result is still true: it says the URL was allowed, not that something
  // opened.
  if (urlOpener) urlOpener(u);
  return true;
}

}  // namespace hb
