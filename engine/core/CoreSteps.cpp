// Scenario steps over scenes, time, objects, registered fields and
// operations, session fields and the log.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/ArgCoercion.h"
#include "engine/core/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace hb {

namespace {

// How far one step may run the clock: hours of play, not years.
constexpr int64_t kMaxStepFrames = 10'000'000;
constexpr double kMaxStepSeconds = 100'000;
constexpr double kMaxCoordinate = std::numeric_limits<float>::max();

std::string Show(const Json& v) { return v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump(); }

// "expect WHAT SUBJECT: expected E, found F".
bool Mismatch(std::string& error, const char* step, const std::string& subject, const std::string& expected,
              const std::string& found) {
  // An empty subject drops its space as well, giving "expect scene: expected A, found B".
  error = std::string(step) + (subject.empty() ? "" : " " + subject) + ": expected " + expected + ", found " + found;
  return false;
}

// The order of the tests matters: each handled pair of kinds returns before the strict JSON
// equality at the end. Recursion carries the number tolerance of 0.0001 into arrays and objects.
bool SameValue(const Json& expected, const Json& actual) {
  if (expected.is_number() && actual.is_number())
    return std::fabs(expected.get<double>() - actual.get<double>()) <= 1e-4;
  // Lets 1 and 0 stand for true and false; 2 matches neither.
  if (expected.is_number() && actual.is_boolean()) return expected.get<double>() == (actual.get<bool>() ? 1 : 0);
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i)
      if (!SameValue(expected[i], actual[i])) return false;
    return true;
  }
  if (expected.is_object() && actual.is_object()) {
    // Only members named in the expected object are compared, so {"a": 1} matches {"a": 1, "b":
    // 2}, and an empty object matches any object.
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (!actual.contains(it.key()) || !SameValue(it.value(), actual[it.key()])) return false;
    return true;
  }
  // A null counts as empty text. This has to precede the next branch, where an empty string would
  // fail to parse and then be compared with "null".
  if (expected.is_string() && actual.is_null()) return expected.get<std::string>().empty();
  if (expected.is_string() && !actual.is_string()) {
    // A quoted value ('[1, 2]', '{"a": 1}', "30") means the value it spells.
    const std::string& text = expected.get_ref<const std::string&>();
    // With exceptions off, text that isn't JSON gives a discarded value. "30" against 30 parses
    // and compares as numbers; "abc" does not parse, so it is compared with the dumped text of the
    // actual value.
    Json spelled = Json::parse(text, nullptr, false);
    if (!spelled.is_discarded() && !spelled.is_string()) return SameValue(spelled, actual);
    return text == actual.dump();
  }
  return expected == actual;
}

// "Type.field.sub[2]" after the '#': the component and the path inside its value.
bool ReadField(Component* c, const std::string& fieldPath, Json& out, std::string& error) {
  // For stats.hp[2] the head is "stats" and the walk below starts at ".hp[2]". A plain name has no
  // cut and leaves nothing to walk.
  size_t cut = fieldPath.find_first_of(".[");
  std::string head = fieldPath.substr(0, cut);
  const FieldInfo* f = c->type().FindField(head);
  // Tested before the null check on f, because this flag belongs to the component base and needs
  // no registration. It also hides a registered field of the same name.
  if (head == "enabled") {
    out = c->enabled();
  } else if (!f) {
    error = "no field '" + head + "' on " + c->type().name;
    return false;
  } else {
    out = f->Value(c);
  }
  std::string rest = cut == std::string::npos ? "" : fieldPath.substr(cut);
  size_t i = 0;
  // Each pass consumes one .key or [index] and narrows out to the value found there, so out ends
  // as the innermost value. On failure it holds the last value reached, and the caller must not
  // use it.
  while (i < rest.size()) {
    if (rest[i] == '.') {
      size_t j = rest.find_first_of(".[", i + 1);
      // In ".hp[2]" i is 0 and j is 3, so the key is the two characters between them, "hp".
      std::string key = rest.substr(i + 1, j == std::string::npos ? std::string::npos : j - i - 1);
      if (!out.is_object() || !out.contains(key)) {
        error = "no member '" + key + "' in " + fieldPath;
        return false;
      }
      // Copied into a value of its own first, since out[key] lives inside the value that the
      // assignment replaces.
      Json next = out[key];
      out = std::move(next);
      i = j == std::string::npos ? rest.size() : j;
    } else if (rest[i] == '[') {
      size_t j = rest.find(']', i);
      if (j == std::string::npos) {
        error = "unclosed [ in " + fieldPath;
        return false;
      }
      size_t idx = static_cast<size_t>(std::strtoul(rest.substr(i + 1, j - i - 1).c_str(), nullptr, 10));
      if (!out.is_array() || idx >= out.size()) {
        error = "index " + std::to_string(idx) + " outside " + fieldPath + " (" +
                (out.is_array() ? std::to_string(out.size()) + " elements" : std::string("not an array")) + ")";
        return false;
      }
      Json next = out[idx];
      out = std::move(next);
      // Continues behind the bracket, so [1][2] and [1].x both work.
      i = j + 1;
    } else {
      // Reached when something other than a dot or bracket follows an index, as in a[0]b.
      error = "bad field path " + fieldPath;
      return false;
    }
  }
  return true;
}

}  // namespace

static bool LoadStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  if (!ctx.engine.scenes().LoadNow(args[0], error)) return false;
  ctx.runFrames(1);
  return true;
}

static bool FramesStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  int64_t frames = 0;
  if (!args.Integer(0, "a frame count", 0, kMaxStepFrames, frames, error)) return false;
  ctx.runFrames(static_cast<int>(frames));
  return true;
}

static bool SecondsStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  double seconds = 0;
  if (!args.Real(0, "seconds", 0, kMaxStepSeconds, seconds, error)) return false;
  if (!ctx.runSeconds) return error = "this host runs no clock", false;
  ctx.runSeconds(seconds);
  return true;
}

static bool CallStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  Component* c = ctx.FindComponent(args[0], error);
  if (!c) return false;
  const MethodInfo* m = c->type().FindMethod(args[1]);
  if (!m) return error = "no operation '" + args[1] + "' on " + c->type().name, false;
  Json v = args.Value(2);
  // Scenario words are text: an unquoted 5 is still "5" to a text operation.
  if (m->arg == MethodInfo::Arg::kString && !v.is_null() && !v.is_string()) v = v.dump();
  MethodArg arg;
  if (!CoerceArg(v, *m, arg, error)) return false;
  if (auto* path = std::get_if<std::string>(&arg); path && m->arg == MethodInfo::Arg::kObject) {
    GameObject* go = ctx.engine.world().Find(*path);
    if (!go) return error = "no object at " + Show(v), false;
    arg = go;
  }
  m->call(c, arg);
  return true;
}

static bool SetPositionStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  GameObject* go = ctx.FindObject(args[0], error);
  if (!go) return false;
  double xyz[3] = {};
  for (size_t i = 0; i < 3; ++i)
    if (!args.Real(1 + i, "a coordinate", -kMaxCoordinate, kMaxCoordinate, xyz[i], error)) return false;
  go->transform()->SetPosition({xyz[0], xyz[1], xyz[2]});
  return true;
}

static bool SessionStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  const StaticFieldInfo* f = StaticFields::Find(args[0]);
  if (!f) return error = "no session field '" + args[0] + "'", false;
  return f->load(args.Value(1), error);
}

static bool ExpectExistsStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  GameObject* go = ctx.engine.world().Find(args[0]);
  bool has = go && !go->destroyRequested();
  if (has == (args[1] == "true")) return true;
  return Mismatch(error, "expect exists", args[0], args[1], has ? "true" : "false");
}

static bool ExpectActiveStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  GameObject* go = ctx.FindObject(args[0], error);
  if (!go) return false;
  bool is = go->activeInHierarchy();
  if (is == (args[1] == "true")) return true;
  return Mismatch(error, "expect active", args[0], args[1], is ? "true" : "false");
}

static bool ExpectTextStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  GameObject* go = ctx.FindObject(args[0], error);
  if (!go) return false;
  Component* c = go->GetComponentByName("Text");
  if (!c) c = go->GetComponentByName("InputField");
  const FieldInfo* f = c ? c->type().FindField("text") : nullptr;
  if (!f) return error = "no Text or InputField on " + args[0], false;
  Json v = f->Value(c);
  std::string found = v.is_string() ? v.get<std::string>() : "";
  return found == args[1] ? true : Mismatch(error, "expect text", args[0], Show(args[1]), Show(found));
}

static bool ExpectSceneStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  const std::string& got = ctx.engine.scenes().activeName();
  return got == args[0] ? true : Mismatch(error, "expect scene", "", args[0], got.empty() ? "no scene" : got);
}

static bool ExpectTimescaleStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  double want = 0;
  if (!args.Real(0, "a time scale", 0, std::numeric_limits<double>::max(), want, error)) return false;
  double got = ctx.engine.time().timeScale;
  return std::fabs(want - got) <= 1e-4 ? true : Mismatch(error, "expect timescale", "", args[0], Json(got).dump());
}

// An object's transform is not a component here, but reads like one.
static bool ReadTransform(const Transform& t, const std::string& field, Json& out, std::string& error) {
  // Vectors become arrays of three, so an expected [1, 2, 3] is compared element by element, with
  // the tolerance, in SameValue.
  auto vec = [](const Vector3& v) { return Json::array({v.x, v.y, v.z}); };
  // "scale" reads the local scale and "rotation" the same angles as "eulerAngles".
  if (field == "position") out = vec(t.position());
  else if (field == "localPosition") out = vec(t.localPosition());
  else if (field == "localScale" || field == "scale") out = vec(t.localScale());
  else if (field == "eulerAngles" || field == "rotation") out = vec(t.eulerAngles());
  else if (field == "localEulerAngles") out = vec(t.localEulerAngles());
  else
    return error = "no field '" + field +
                   "' on Transform (position, localPosition, localScale, eulerAngles, localEulerAngles)",
           false;
  return true;
}

static bool ExpectFieldStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  const std::string& spec = args[0];
  size_t hash = spec.rfind('#');
  size_t dot = hash == std::string::npos ? std::string::npos : spec.find('.', hash);
  if (dot == std::string::npos) return error = "expected PATH#Type.field, got " + spec, false;
  Json got;
  if (std::string_view(spec).substr(hash + 1, dot - hash - 1) == "Transform") {
    GameObject* go = ctx.FindObject(spec.substr(0, hash), error);
    if (!go || !ReadTransform(*go->transform(), spec.substr(dot + 1), got, error)) return false;
  } else {
    Component* c = ctx.FindComponent(std::string_view(spec).substr(0, dot), error);
    if (!c || !ReadField(c, spec.substr(dot + 1), got, error)) return false;
  }
  Json want = args.Value(1);
  return SameValue(want, got) ? true : Mismatch(error, "expect field", spec, Show(want), Show(got));
}

static bool ExpectSessionStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  const StaticFieldInfo* f = StaticFields::Find(args[0]);
  if (!f) return error = "no session field '" + args[0] + "'", false;
  Json want = args.Value(1), got = f->Value();
  return SameValue(want, got) ? true : Mismatch(error, "expect session", args[0], Show(want), Show(got));
}

static bool ExpectLogStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  if (ctx.engine.log().Contains(args[0], ctx.logStart)) return true;
  return Mismatch(error, "expect log", Show(args[0]), "a line containing it", "none");
}

static bool ExpectNoLogStep(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error) {
  if (!ctx.engine.log().Contains(args[0], ctx.logStart)) return true;
  return Mismatch(error, "expect no-log", Show(args[0]), "no line containing it", "one");
}

void AddCoreSteps(Registry& r) {
  r.Step("load", "NAME", &LoadStep);
  r.Step("frames", "N", &FramesStep);
  r.Step("seconds", "S", &SecondsStep);
  r.Step("call", "PATH#Type Operation [ARG...]", &CallStep);
  r.Step("set-position", "PATH X Y Z", &SetPositionStep);
  r.Step("session", "FIELD V...", &SessionStep);
  r.Step("expect exists", "PATH true|false", &ExpectExistsStep);
  r.Step("expect active", "PATH true|false", &ExpectActiveStep);
  r.Step("expect text", "PATH TEXT", &ExpectTextStep);
  r.Step("expect scene", "NAME", &ExpectSceneStep);
  r.Step("expect timescale", "V", &ExpectTimescaleStep);
  r.Step("expect field", "PATH#Type.field V...", &ExpectFieldStep);
  r.Step("expect session", "FIELD V...", &ExpectSessionStep);
  r.Step("expect log", "TEXT", &ExpectLogStep);
  r.Step("expect no-log", "TEXT", &ExpectNoLogStep);
}

}  // namespace hb
