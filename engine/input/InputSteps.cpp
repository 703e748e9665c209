// Scenario steps that play the keyboard and hold axes.
#include <limits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/input/InputService.h"

namespace hb {
namespace {

// A null return comes with error already filled in, so the calling step only has to return false.
InputService* ServiceOf(ScenarioContext& ctx, std::string& error) {
  InputService* in = ctx.engine.Get<InputService>();
  if (!in) error = "this engine has no input";
  return in;
}

bool ParseKey(const ScenarioArgs& args, KeyCode& key, std::string& error) {
  auto k = KeyFromName(args[0]);
  if (!k) {
    error = "unknown key '" + args[0] + "' (keys are named like Escape, Space, Return, W, UpArrow, Mouse0)";
    return false;
  }
  key = *k;
  return true;
}

}  // namespace

// Down in the frame it runs, up in the frame after.
static bool KeyStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  KeyCode key;
  if (!ParseKey(args, key, error)) return false;
  InputService* in = ServiceOf(ctx, error);
  if (!in) return false;
  in->PressKey(key);
  ctx.runFrames(1);
  in->ReleaseKey(key);
  return true;
}

static bool KeyDownStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  KeyCode key;
  if (!ParseKey(args, key, error)) return false;
  InputService* in = ServiceOf(ctx, error);
  if (!in) return false;
  in->PressKey(key);
  return true;
}

static bool KeyUpStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  KeyCode key;
  if (!ParseKey(args, key, error)) return false;
  InputService* in = ServiceOf(ctx, error);
  if (!in) return false;
  in->ReleaseKey(key);
  return true;
}

static bool AxisStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  const std::string& text = args[1];
  auto value = ParseReal(text, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  if (!value) {
    error = "expected a number for axis '" + args[0] + "', got '" + text + "'";
    return false;
  }
  InputService* in = ServiceOf(ctx, error);
  if (!in) return false;
  in->SetAxisOverride(args[0], static_cast<float>(*value));
  return true;
}

void AddInputSteps(Registry& r) {
  r.Step("key", "KEY", &KeyStep);
  r.Step("key-down", "KEY", &KeyDownStep);
  r.Step("key-up", "KEY", &KeyUpStep);
  r.Step("axis", "NAME VALUE", &AxisStep);
}

}  // namespace hb
