#include "app/WindowedModule.h"

#ifdef HB_WINDOWED_MODULE
#include <dlfcn.h>
#include <unistd.h>

#include "app/InstallLayout.h"
#endif

namespace hb {

#ifdef HB_WINDOWED_MODULE
RunWindowedGameFn LoadWindowedGame(std::string& why) {
  std::vector<std::string> paths = WindowedModulePaths(HB_WINDOWED_MODULE);
  if (paths.empty()) {
    why = "the executable's folder is unknown (/proc/self/exe unreadable)";
    return nullptr;
  }
  // Beside the executable in its build folder, in the library folder once
  // installed. With neither, the error names the first and where else it looked.
  std::string path;
  for (const std::string& p : paths)
    if (access(p.c_str(), F_OK) == 0) {
      path = p;
      break;
    }
  std::string elsewhere;
  if (path.empty()) {
    path = paths.front();
    for (size_t i = 1; i < paths.size(); ++i) elsewhere += (i == 1 ? "; nor in " : " or ") + paths[i];
  }
  // Kept loaded to the end of the process: its code runs until then.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* e = dlerror();
    why = "the windowed host " + path + " cannot be loaded: " + (e ? e : "unknown error") + elsewhere;
    return nullptr;
  }
  auto entry = reinterpret_cast<decltype(&HbWindowedGameEntry)>(dlsym(module, "HbWindowedGameEntry"));
  if (!entry) {
    why = "the windowed host " + path + " has no entry point";
    return nullptr;
  }
  return entry();
}

#else

// Linked in (the browser build).
RunWindowedGameFn LoadWindowedGame(std::string&) { return &RunWindowedGame; }

#endif

}  // namespace hb
