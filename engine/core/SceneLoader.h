// Scene files: JSON documents of object records (see content/scenes/). A
// content error fails the whole load with one message naming the file, the
// object path and the field; nothing of a failed load stays in the world.
// The message is one line (see Log::Escape), and a load reads a bounded
// number of JSON values, the scene and its prefab files together.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace hb {

class Engine;
class GameObject;

class SceneLoader {
 public:
  // Reads and parses a JSON file; nullopt with `error` on failure.
  static std::optional<Json> ReadJsonFile(const std::string& path, std::string& error);

  // Instantiates `doc` ({"objects": [...]}) into the world, without waking
  // it: call Wake() (or Discard() after an error) next.
  // `replacing`: the scene now in the world is about to be unloaded, so the
  // new one may reference only what outlives loads.
  static bool Instantiate(Engine& engine, const Json& doc, const std::string& file, std::string& error,
                          bool replacing = false);
  static void Wake(Engine& engine);

  // Loads a scene file on top of what is in the world and wakes it.
  static bool LoadAdditive(Engine& engine, const std::string& path, std::string& error);

  // Instantiates a prefab (path under content/) at run time; it wakes at once.
  static GameObject* InstantiatePrefab(Engine& engine, std::string_view prefabPath, GameObject* parent,
                                       std::string& error);
};

}  // namespace hb
