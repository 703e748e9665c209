/*
 * Gets the function that runs the windowed game, either by opening the module beside the running
 * executable and calling its one exported entry, or, where no module is configured, by taking the
 * address of the linked-in function.
 */
#include "app/WindowedModule.h"

#ifdef HB_WINDOWED_MODULE
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#endif

namespace hb {

#ifdef HB_WINDOWED_MODULE
namespace {

std::string ExecutableDir() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the returned length sets the string's end. A result of
  // /opt/game/hoofbeat gives the folder /opt/game.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

}  // namespace

RunWindowedGameFn LoadWindowedGame(std::string& why) {
  std::string dir = ExecutableDir();
  if (dir.empty()) {
    why = "the executable's folder is unknown (/proc/self/exe unreadable)";
    return nullptr;
  }
  std::string path = dir + "/" + HB_WINDOWED_MODULE;
  // Kept loaded to the end of the process: its code runs until then.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* e = dlerror();
    why = "the windowed host " + path + " cannot be loaded: " + (e ? e : "unknown error");
    return nullptr;
  }
  // The type comes from the header's declaration, so the cast follows when that signature changes.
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
