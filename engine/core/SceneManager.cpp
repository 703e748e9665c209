#include "engine/core/SceneManager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/RunningEngine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace hb {

void SceneManager::LoadScene(std::string_view name) {
  if (Engine* e = RunningEngine()) e->scenes().RequestLoad(std::string(name));
}
void SceneManager::LoadScene(int buildIndex) {
  if (Engine* e = RunningEngine()) e->scenes().RequestLoad(buildIndex);
}
std::string SceneManager::ActiveSceneName() {
  Engine* e = RunningEngine();
  return e ? e->scenes().activeName() : "";
}
int SceneManager::ActiveSceneBuildIndex() {
  Engine* e = RunningEngine();
  return e ? e->scenes().activeIndex() : -1;
}

const std::vector<std::string>& SceneManager::buildOrder() {
  if (buildLoaded_) return buildOrder_;
  // Set before the read, so a missing or malformed file is logged once and the order then stays
  // empty.
  buildLoaded_ = true;
  std::string err;
  std::string path = engine_.config().contentDir + "/scenes/build.json";
  auto doc = SceneLoader::ReadJsonFile(path, err);
  if (!doc) {
    Log::Error("build order: " + err);
    return buildOrder_;
  }
  // Accepts an object with "scenes" or a bare array.
  const Json* list = doc->is_object() && doc->contains("scenes") ? &(*doc)["scenes"] : &*doc;
  if (!list->is_array()) {
    Log::Error("build order: " + path + " must list scene names in \"scenes\"");
    return buildOrder_;
  }
  // Entries that are not texts are skipped and take no index: ["A", 5, "B"] puts B at 1.
  for (const Json& n : *list)
    if (n.is_string()) buildOrder_.push_back(n.get<std::string>());
  return buildOrder_;
}

std::optional<std::string> SceneManager::FindSceneFile(std::string_view name) const {
  if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
    return std::nullopt;
  std::vector<std::string> dirs = engine_.config().sceneDirs;
  dirs.push_back(engine_.config().contentDir + "/scenes");
  // The first directory that has the file wins. The error_code overload keeps a failed lookup from
  // throwing.
  for (const std::string& d : dirs) {
    std::string p = d + "/" + std::string(name) + ".json";
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

// A later request replaces an earlier one; the name is checked only when it is loaded.
void SceneManager::RequestLoad(std::string name) { pending_ = std::move(name); }

void SceneManager::RequestLoad(int buildIndex) {
  const auto& order = buildOrder();
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= order.size()) {
    engine_.log().Write(
        true, "Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not in the build order");
    return;
  }
  pending_ = order[static_cast<size_t>(buildIndex)];
}

bool SceneManager::LoadNow(const std::string& name, std::string& error) {
  auto file = FindSceneFile(name);
  if (!file) {
    error = "Scene '" + name + "' couldn't be loaded: no such scene";
    return false;
  }
  auto doc = SceneLoader::ReadJsonFile(*file, error);
  if (!doc) return false;
  // Build the new scene first so that a broken file leaves the old one running.
  if (!SceneLoader::Instantiate(engine_, *doc, *file, error, /*replacing=*/true)) return false;
  engine_.world().UnloadSceneObjects();
  // Name, index and count are updated before Wake, so code that runs on waking sees the new scene
  // as active. A name listed twice gets its last index.
  activeName_ = name;
  activeIndex_ = -1;
  const auto& order = buildOrder();
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == name) activeIndex_ = static_cast<int>(i);
  ++loadCount_;
  SceneLoader::Wake(engine_);
  return true;
}

void SceneManager::ApplyPending() {
  if (!pending_) return;
  std::string name = std::move(*pending_);
  pending_.reset();
  std::string error;
  if (!LoadNow(name, error)) engine_.log().Write(true, error);
}

}  // namespace hb
