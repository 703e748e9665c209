// Where the game's own files are, found from the running executable alone.
// From its build folder the game reads the source tree's content and the
// windowed module beside it; installed, it reads the data folder and the
// library folder that the install laid out relative to it, so the same files
// work under any prefix or staging root. Nothing from the working directory
// or the environment picks a folder here: only --content does, on purpose.
#pragma once

#include <string>
#include <vector>

namespace hb {

// The folder of the running executable, or empty when /proc/self/exe is unreadable.
std::string ExecutableDir();

// The content folder for an executable in `exeDir`: `buildContentDir` when
// `exeDir` is the folder the build put it in (`buildExeDir`), else `exeDir`
// joined with `installedContent` (relative to the executable's folder).
std::string ContentDirFor(const std::string& exeDir, const std::string& buildExeDir, const std::string& buildContentDir,
                          const std::string& installedContent);

// The default of --content for this executable.
std::string DefaultContentDir();

// Where to look for the windowed module, in order: beside the executable, then
// in the installed library folder.
std::vector<std::string> WindowedModuleCandidates(const std::string& exeDir, const std::string& moduleName,
                                                  const std::string& installedModuleDir);
// The same for this executable and this build's install layout.
std::vector<std::string> WindowedModulePaths(const std::string& moduleName);

}  // namespace hb
