// Steps of scenario scripts that engine modules contribute (UI clicks, keys,
// axes ...). The headless host's runner owns the script; a module registers
// the steps it can serve.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Engine;
class GameObject;

struct ScenarioContext {
  Engine& engine;
  // Runs frames of the host (fixed frame delta).
  std::function<void(int frames)> runFrames;
  // Resolves an object path; fills `error` ("no object at PATH") when absent.
  GameObject* FindObject(std::string_view path, std::string& error) const;
};

// Returns false with `error` set to what was expected and what was found.
using ScenarioStepFn = bool (*)(ScenarioContext& ctx, const std::vector<std::string>& args, std::string& error);

class ScenarioSteps {
 public:
  static void Add(std::string name, ScenarioStepFn fn);
  static ScenarioStepFn Find(std::string_view name);
};

}  // namespace hb

// HB_SCENARIO_STEP(click) { ... } defines step "click"; arguments in `args`
// (already unquoted), context in `ctx`, failure text in `error`.
#define HB_SCENARIO_STEP(NAME) HB_SCENARIO_STEP_AS(#NAME, NAME)
#define HB_SCENARIO_STEP_AS(NAME, TAG)                                                                     \
  static bool HbStep_##TAG(::hb::ScenarioContext& ctx, const std::vector<std::string>& args, std::string& error); \
  [[maybe_unused]] static const bool hbStepAdded_##TAG = (::hb::ScenarioSteps::Add(NAME, &HbStep_##TAG), true); \
  static bool HbStep_##TAG([[maybe_unused]] ::hb::ScenarioContext& ctx,                                     \
                           [[maybe_unused]] const std::vector<std::string>& args,                           \
                           [[maybe_unused]] std::string& error)
