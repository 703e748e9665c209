#include "engine/core/ScenarioSteps.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace hb {

namespace {
std::map<std::string, ScenarioStepFn, std::less<>>& Steps() {
  static std::map<std::string, ScenarioStepFn, std::less<>> steps;
  return steps;
}
}  // namespace

void ScenarioSteps::Add(std::string name, ScenarioStepFn fn) { Steps()[std::move(name)] = fn; }

ScenarioStepFn ScenarioSteps::Find(std::string_view name) {
  auto it = Steps().find(name);
  return it == Steps().end() ? nullptr : it->second;
}

GameObject* ScenarioContext::FindObject(std::string_view path, std::string& error) const {
  GameObject* go = engine.world().Find(path);
  if (!go) error = "no object at " + std::string(path);
  return go;
}

}  // namespace hb
