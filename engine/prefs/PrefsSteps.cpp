// Scenario steps that write and check the preference store.
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/prefs/PreferenceStore.h"

namespace hb {

namespace {

// The steps here call this first and return false on null. The error text is written only in that
// case, so on success whatever the caller held stays as it was.
PreferenceStore* StoreOf(ScenarioContext& ctx, std::string& error) {
  PreferenceStore* prefs = ctx.engine.Get<PreferenceStore>();
  if (!prefs) error = "no preference store";
  return prefs;
}

// The result is false in every case, so a step can fill in its error and fail in one return
// expression. A key "lives" holding 5 where 3 was wanted gives "expect pref-int lives: expected 3,
// found 5".
bool Mismatch(std::string& error, const char* step, const std::string& key, const std::string& expected,
              const std::string& found) {
  error = std::string(step) + " " + key + ": expected " + expected + ", found " + found;
  return false;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

static bool PrefIntStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  PreferenceStore* prefs = StoreOf(ctx, error);
  if (!prefs) return false;
  int64_t v = 0;
  if (!args.Integer(1, "a 32-bit whole number", INT32_MIN, INT32_MAX, v, error)) return false;
  prefs->SetInt(args[0], static_cast<int>(v));
  return true;
}

static bool PrefStrStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  PreferenceStore* prefs = StoreOf(ctx, error);
  if (!prefs) return false;
  prefs->SetString(args[0], args[1]);
  return true;
}

static bool PrefClearStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  PreferenceStore* prefs = StoreOf(ctx, error);
  if (!prefs) return false;
  prefs->DeleteAll();
  return true;
}

static bool ExpectPrefIntStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  PreferenceStore* prefs = StoreOf(ctx, error);
  if (!prefs) return false;
  const std::string& key = args[0];
  if (!prefs->HasKey(key)) {
    Json want = args.Value(1);
    return Mismatch(error, "expect pref-int", key, want.is_string() ? Quoted(want.get<std::string>()) : want.dump(),
                    "absent");
  }
  int64_t want = 0;
  if (!args.Integer(1, "a 32-bit whole number", INT32_MIN, INT32_MAX, want, error)) return false;
  int got = prefs->GetInt(key, 0);
  return want == got ? true : Mismatch(error, "expect pref-int", key, std::to_string(want), std::to_string(got));
}

static bool ExpectPrefStrStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  PreferenceStore* prefs = StoreOf(ctx, error);
  if (!prefs) return false;
  const std::string& key = args[0];
  if (!prefs->HasKey(key)) return Mismatch(error, "expect pref-str", key, Quoted(args[1]), "absent");
  std::string got = prefs->GetString(key, "");
  return got == args[1] ? true : Mismatch(error, "expect pref-str", key, Quoted(args[1]), Quoted(got));
}

static bool ExpectPrefAbsentStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  PreferenceStore* prefs = StoreOf(ctx, error);
  if (!prefs) return false;
  return !prefs->HasKey(args[0]) ? true : Mismatch(error, "expect pref-absent", args[0], "absent", "present");
}

void AddPrefsSteps(Registry& r) {
  r.Step("pref-int", "KEY V", &PrefIntStep);
  r.Step("pref-str", "KEY TEXT", &PrefStrStep);
  r.Step("pref-clear", "", &PrefClearStep);
  r.Step("expect pref-int", "KEY V", &ExpectPrefIntStep);
  r.Step("expect pref-str", "KEY TEXT", &ExpectPrefStrStep);
  r.Step("expect pref-absent", "KEY", &ExpectPrefAbsentStep);
}

}  // namespace hb
