/*
 * Chains file reading and JSON parsing into one optional result; a failure of either gives nullopt
 * with the reason in error.
 */
#include "character/DataFile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/json/ParseJson.h"

namespace hb {

std::optional<Json> ReadDataFile(const std::string& path, const std::string& contentDir, std::string& error) {
  constexpr uintmax_t kMaxFileBytes = 1u << 20;
  auto text = Assets::ReadFile(path, contentDir, kMaxFileBytes, error);
  if (!text) return std::nullopt;
  std::string why;
  auto doc = ParseJson(*text, &why);
  if (!doc) {
    // Names the resolved path, so the message shows which file was tried.
    error = "'" + Assets::ResolvePath(path, contentDir) + "' is not valid JSON: " + why;
    return std::nullopt;
  }
  return doc;
}

}  // namespace hb
