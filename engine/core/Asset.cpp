#include "engine/core/Asset.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace hb {

std::map<std::type_index, Assets::ComposedLoader>& Assets::Loaders() {
  static std::map<std::type_index, ComposedLoader> loaders;
  return loaders;
}

Assets::ComposedLoader Assets::Composed(Loader loader) {
  return [loader = std::move(loader)](const Json& spec, Assets& assets, std::string& error) {
    return loader(spec, assets.contentDir(), error);
  };
}

std::shared_ptr<Asset> Assets::Load(std::type_index kind, const Json& spec, std::string& error) {
  auto it = Loaders().find(kind);
  if (it == Loaders().end()) {
    error = "no loader for this kind of asset";
    return nullptr;
  }
  std::string key = spec.is_string() ? spec.get<std::string>() : spec.dump();
  auto cached = cache_.find({kind, key});
  if (cached != cache_.end()) return cached->second;
  std::shared_ptr<Asset> asset = it->second(spec, *this, error);
  if (asset) {
    if (asset->path.empty()) asset->path = key;
    cache_[{kind, key}] = asset;
  }
  return asset;
}

std::string Assets::ResolvePath(const std::string& path, const std::string& contentDir) {
  std::filesystem::path p(path);
  if (p.is_relative() && !contentDir.empty()) p = std::filesystem::path(contentDir) / p;
  return p.string();
}

std::optional<std::string> Assets::ReadFile(const std::string& path, const std::string& contentDir,
                                            uintmax_t maxBytes, std::string& error) {
  namespace fs = std::filesystem;
  fs::path p(ResolvePath(path, contentDir));
  std::error_code ec;
  auto size = fs::file_size(p, ec);
  if (ec) {
    error = "cannot read '" + p.string() + "'";
    return std::nullopt;
  }
  if (size > maxBytes) {
    error = "'" + p.string() + "' is larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  std::string bytes(static_cast<size_t>(size), '\0');
  // A read that comes up short of the measured size fails too.
  if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read '" + p.string() + "'";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace hb
