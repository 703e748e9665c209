// Shared content loaded by path under content/ (clips, textures, sprites,
// materials, meshes). Each asset kind registers a loader once.
#pragma once

#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"

namespace hb {

class Asset : public Object {
 public:
  std::string path;  // where it came from, or a generated name
};

class Assets {
 public:
  using Json = nlohmann::ordered_json;
  // spec is what the scene file wrote: usually a path string under content/.
  using Loader = std::function<std::shared_ptr<Asset>(const Json& spec, const std::string& contentDir, std::string& error)>;
  // For an asset made of others (a sprite of a texture): loads them through
  // the same assets, so they are shared.
  using ComposedLoader = std::function<std::shared_ptr<Asset>(const Json& spec, Assets& assets, std::string& error)>;

  explicit Assets(std::string contentDir) : contentDir_(std::move(contentDir)) {}

  template <class A>
  static void RegisterLoader(Loader loader) {
    Loaders()[std::type_index(typeid(A))] = Composed(std::move(loader));
  }
  template <class A>
  static void RegisterLoader(ComposedLoader loader) {
    Loaders()[std::type_index(typeid(A))] = std::move(loader);
  }

  // Loads once per path and kind; later requests share the asset.
  std::shared_ptr<Asset> Load(std::type_index kind, const Json& spec, std::string& error);
  template <class A>
  std::shared_ptr<A> Load(const Json& spec, std::string& error) {
    return std::dynamic_pointer_cast<A>(Load(std::type_index(typeid(A)), spec, error));
  }
  const std::string& contentDir() const { return contentDir_; }

  // The bytes of an asset file (a relative path is under `contentDir`), or
  // nullopt with "cannot read 'P'" / "'P' is larger than N MiB".
  static std::string ResolvePath(const std::string& path, const std::string& contentDir);
  static std::optional<std::string> ReadFile(const std::string& path, const std::string& contentDir,
                                             uintmax_t maxBytes, std::string& error);

 private:
  static std::map<std::type_index, ComposedLoader>& Loaders();
  static ComposedLoader Composed(Loader loader);
  std::string contentDir_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
};

}  // namespace hb
