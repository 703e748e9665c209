#include "app/InstallLayout.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <system_error>

namespace hb {

namespace {

std::string Joined(const std::string& dir, const std::string& rel) {
  if (rel.empty() || rel == ".") return dir;
  return (std::filesystem::path(dir) / rel).lexically_normal().string();
}

bool SameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::string ExecutableDir() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

std::string ContentDirFor(const std::string& exeDir, const std::string& buildExeDir, const std::string& buildContentDir,
                          const std::string& installedContent) {
  if (SameFolder(exeDir, buildExeDir)) return buildContentDir;
  // Without a known folder the build's own content is the only guess left.
  if (exeDir.empty()) return buildContentDir;
  return Joined(exeDir, installedContent);
}

std::string DefaultContentDir() {
#ifdef HB_INSTALLED_CONTENT
  return ContentDirFor(ExecutableDir(), HB_BUILD_EXE_DIR, HB_BUILD_CONTENT_DIR, HB_INSTALLED_CONTENT);
#else
  return HB_BUILD_CONTENT_DIR;  // the browser page: packed at a fixed place
#endif
}

std::vector<std::string> WindowedModuleCandidates(const std::string& exeDir, const std::string& moduleName,
                                                  const std::string& installedModuleDir) {
  if (exeDir.empty()) return {};
  std::vector<std::string> out{exeDir + "/" + moduleName};
  if (!installedModuleDir.empty()) out.push_back(Joined(exeDir, installedModuleDir) + "/" + moduleName);
  return out;
}

std::vector<std::string> WindowedModulePaths(const std::string& moduleName) {
#ifdef HB_INSTALLED_MODULE_DIR
  return WindowedModuleCandidates(ExecutableDir(), moduleName, HB_INSTALLED_MODULE_DIR);
#else
  return WindowedModuleCandidates(ExecutableDir(), moduleName, "");
#endif
}

}  // namespace hb
