#include "character/DataFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/json/ParseJson.h"

namespace hb {

std::optional<Json> ReadDataFile(const std::string& path, const std::string& contentDir, std::string& error) {
  constexpr uintmax_t kMaxFileBytes = 1u << 20;
  namespace fs = std::filesystem;
  fs::path p(path);
  if (p.is_relative() && !contentDir.empty()) p = fs::path(contentDir) / p;
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  if (ec) {
    error = "cannot read '" + p.string() + "'";
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    error = "'" + p.string() + "' is larger than 1 MiB";
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  if (!(text << in.rdbuf()) && size > 0) {
    error = "cannot read '" + p.string() + "'";
    return std::nullopt;
  }
  std::string why;
  auto doc = ParseJson(text.str(), &why);
  if (!doc) {
    error = "'" + p.string() + "' is not valid JSON: " + why;
    return std::nullopt;
  }
  return doc;
}

}  // namespace hb
