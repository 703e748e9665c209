// Scene loading by name or build index, applied at the end of the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Engine;

class SceneManager {
 public:
  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // Static entry points for game code.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static std::string ActiveSceneName();
  static int ActiveSceneBuildIndex();

  void RequestLoad(std::string name);
  void RequestLoad(int buildIndex);
  // Unloads the current scene objects and loads NAME now (between frames).
  bool LoadNow(const std::string& name, std::string& error);
  // Applies a requested load (end of frame). Errors go to the log.
  void ApplyPending();
  bool hasPending() const { return pending_.has_value(); }

  const std::string& activeName() const { return activeName_; }
  // Bumped by every completed load, also of the same scene again (hosts show a loading frame).
  uint64_t loadCount() const { return loadCount_; }
  int activeIndex() const { return activeIndex_; }
  const std::vector<std::string>& buildOrder();
  // The file for NAME: the extra scene directories first, then content/scenes.
  std::optional<std::string> FindSceneFile(std::string_view name) const;

 private:
  Engine& engine_;
  std::optional<std::string> pending_;
  std::string activeName_;
  int activeIndex_ = -1;
  uint64_t loadCount_ = 0;
  std::vector<std::string> buildOrder_;
  bool buildLoaded_ = false;
};

}  // namespace hb
