// What field loading needs from the scene being loaded: object paths that
// resolve once every object exists, assets, and where an error happened.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Engine;
class Assets;
class GameObject;
class Component;

class LoadContext {
 public:
  LoadContext() = default;
  // `replacing`: the load replaces the scene, so of what is already in the
  // world only objects that outlive loads may be referenced.
  explicit LoadContext(Engine* engine, bool replacing = false) : engine_(engine), replacing_(replacing) {}

  Engine* engine() const { return engine_; }
  // The engine's assets; null without an engine.
  Assets* assets() const;

  // Runs `resolve` after all objects of the load exist. Without a scene
  // (static fields) it runs at once.
  void Defer(std::function<bool(std::string& error)> resolve);
  bool RunDeferred(std::string& error, std::string& where);

  // "/A/B/C": the objects of this load first, then the rest of the world.
  GameObject* FindObject(std::string_view path) const;
  // "/A/B#Type", or "/A/B" with a predicate choosing the component.
  Component* FindComponent(std::string_view path, const std::function<bool(Component*)>& accept) const;

  // Error position, kept up to date by the loader.
  std::string objectPath;
  std::string fieldName;
  std::vector<GameObject*> roots;  // the roots this load created

 private:
  struct Pending {
    std::function<bool(std::string&)> resolve;
    std::string where;
  };
  Engine* engine_ = nullptr;
  bool replacing_ = false;
  std::vector<Pending> pending_;
  bool deferring_ = true;
};

}  // namespace hb
