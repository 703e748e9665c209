// Scenario steps that play the keyboard and hold axes.
#include <limits>
#include <cmath>

#include "engine/core/ParseNumber.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/input/InputService.h"

namespace hb {
namespace {

InputService* ServiceOf(ScenarioContext& ctx, std::string& error) {
  InputService* in = ctx.engine.Get<InputService>();
  if (!in) error = "this engine has no input";
  return in;
}

bool ParseKey(const std::vector<std::string>& args, KeyCode& key, std::string& error) {
  if (args.size() != 1) {
    error = "expected one key name, got " + std::to_string(args.size()) + " arguments";
    return false;
  }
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
HB_SCENARIO_STEP(key) {
  KeyCode key;
  if (!ParseKey(args, key, error)) return false;
  InputService* in = ServiceOf(ctx, error);
  if (!in) return false;
  in->PressKey(key);
  ctx.runFrames(1);
  in->ReleaseKey(key);
  return true;
}

HB_SCENARIO_STEP_AS("key-down", key_down) {
  KeyCode key;
  if (!ParseKey(args, key, error)) return false;
  InputService* in = ServiceOf(ctx, error);
  if (!in) return false;
  in->PressKey(key);
  return true;
}

HB_SCENARIO_STEP_AS("key-up", key_up) {
  KeyCode key;
  if (!ParseKey(args, key, error)) return false;
  InputService* in = ServiceOf(ctx, error);
  if (!in) return false;
  in->ReleaseKey(key);
  return true;
}

HB_SCENARIO_STEP(axis) {
  if (args.size() != 2) {
    error = "expected an axis name and a value, got " + std::to_string(args.size()) + " arguments";
    return false;
  }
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

}  // namespace hb
