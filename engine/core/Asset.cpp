#include "engine/core/Asset.h"

namespace hb {

std::map<std::type_index, Assets::Loader>& Assets::Loaders() {
  static std::map<std::type_index, Loader> loaders;
  return loaders;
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
  std::shared_ptr<Asset> asset = it->second(spec, contentDir_, error);
  if (asset) {
    if (asset->path.empty()) asset->path = key;
    cache_[{kind, key}] = asset;
  }
  return asset;
}

}  // namespace hb
