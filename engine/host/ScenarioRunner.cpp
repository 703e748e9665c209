#include "engine/host/ScenarioRunner.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/ArgCoercion.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/Reflection.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/prefs/PreferenceStore.h"

namespace hb {

namespace {

// A scenario value: quoted words are texts; otherwise the words read as in
// scene files (numbers, booleans, arrays), falling back to a text (enum names).
Json ParseValue(const std::vector<ScenarioToken>& t, size_t from) {
  if (from >= t.size()) return Json();
  if (t[from].quoted && from + 1 == t.size()) return t[from].text;
  std::string joined;
  for (size_t i = from; i < t.size(); ++i) {
    if (i > from) joined += ' ';
    joined += t[i].text;
  }
  if (!t[from].quoted) {
    try {
      return Json::parse(joined);
    } catch (const std::exception&) {
    }
  }
  return joined;
}

std::string Show(const Json& v) { return v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump(); }

bool SameValue(const Json& expected, const Json& actual) {
  if (expected.is_number() && actual.is_number())
    return std::fabs(expected.get<double>() - actual.get<double>()) <= 1e-4;
  if (expected.is_number() && actual.is_boolean()) return expected.get<double>() == (actual.get<bool>() ? 1 : 0);
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i)
      if (!SameValue(expected[i], actual[i])) return false;
    return true;
  }
  if (expected.is_object() && actual.is_object()) {
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (!actual.contains(it.key()) || !SameValue(it.value(), actual[it.key()])) return false;
    return true;
  }
  if (expected.is_string() && actual.is_null()) return expected.get<std::string>().empty();
  if (expected.is_string() && !actual.is_string()) return expected.get<std::string>() == actual.dump();
  return expected == actual;
}

bool ParseBool(const ScenarioToken& t, bool& out) {
  if (t.text == "true") return out = true, true;
  if (t.text == "false") return out = false, true;
  return false;
}

// "Type.field.sub[2]" after the '#': the component and the path inside its value.
bool ReadField(Component* c, const std::string& fieldPath, Json& out, std::string& error) {
  size_t cut = fieldPath.find_first_of(".[");
  std::string head = fieldPath.substr(0, cut);
  const FieldInfo* f = c->type().FindField(head);
  if (head == "enabled") {
    out = c->enabled();
  } else if (!f) {
    error = "no field '" + head + "' on " + c->type().name;
    return false;
  } else {
    out = f->save(c);
  }
  std::string rest = cut == std::string::npos ? "" : fieldPath.substr(cut);
  size_t i = 0;
  while (i < rest.size()) {
    if (rest[i] == '.') {
      size_t j = rest.find_first_of(".[", i + 1);
      std::string key = rest.substr(i + 1, j == std::string::npos ? std::string::npos : j - i - 1);
      if (!out.is_object() || !out.contains(key)) {
        error = "no member '" + key + "' in " + fieldPath;
        return false;
      }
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
      i = j + 1;
    } else {
      error = "bad field path " + fieldPath;
      return false;
    }
  }
  return true;
}

Component* FindComponentAt(Engine& e, const std::string& pathAndType, std::string& error) {
  size_t hash = pathAndType.rfind('#');
  if (hash == std::string::npos) {
    error = "expected PATH#Type, got " + pathAndType;
    return nullptr;
  }
  std::string path = pathAndType.substr(0, hash), type = pathAndType.substr(hash + 1);
  GameObject* go = e.world().Find(path);
  if (!go) {
    error = "no object at " + path;
    return nullptr;
  }
  Component* c = go->GetComponentByName(type);
  if (!c) error = "no " + type + " on " + path;
  return c;
}

}  // namespace

bool ScenarioRunner::Tokenize(const std::string& line, std::vector<ScenarioToken>& out, std::string& error) {
  out.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= n || line[i] == '#') break;
    ScenarioToken tok;
    while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) {
      char c = line[i];
      if (c == '"' || c == '\'') {
        tok.quoted = true;
        char q = c;
        ++i;
        bool closed = false;
        while (i < n) {
          if (line[i] == q) {
            closed = true;
            ++i;
            break;
          }
          if (q == '"' && line[i] == '\\' && i + 1 < n) ++i;
          tok.text += line[i++];
        }
        if (!closed) {
          error = "unclosed quote";
          return false;
        }
      } else if (c == '\\' && i + 1 < n) {
        tok.text += line[i + 1];
        i += 2;
      } else {
        tok.text += c;
        ++i;
      }
    }
    out.push_back(std::move(tok));
  }
  return true;
}

int ScenarioRunner::RunFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::printf("scenario failed at line 0: cannot read %s\n", path.c_str());
    return 2;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return RunText(ss.str());
}

int ScenarioRunner::RunText(const std::string& text) {
  logStart_ = engine_.log().total();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0, steps = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::vector<ScenarioToken> tokens;
    std::string error;
    bool ok = Tokenize(line, tokens, error);
    if (ok && tokens.empty()) continue;
    if (ok) ok = Step(tokens, error);
    if (!ok) {
      std::fflush(stdout);
      std::printf("scenario failed at line %d: %s\n", lineNo, error.c_str());
      std::fflush(stdout);
      return 1;
    }
    ++steps;
  }
  std::fflush(stdout);
  std::printf("scenario passed: %d steps\n", steps);
  std::fflush(stdout);
  return 0;
}

namespace {

// How far one step may run the clock: hours of play, not years.
constexpr int64_t kMaxStepFrames = 10'000'000;
constexpr double kMaxStepSeconds = 100'000;
constexpr double kMaxCoordinate = std::numeric_limits<float>::max();

bool ReadInteger(const ScenarioToken& token, const char* what, int64_t min, int64_t max, int64_t& out,
                 std::string& error) {
  auto v = ParseInteger(token.text, min, max);
  if (!v) {
    error = NumberError(what, token.text, min, max);
    return false;
  }
  out = *v;
  return true;
}

bool ReadReal(const ScenarioToken& token, const char* what, double min, double max, double& out, std::string& error) {
  auto v = ParseReal(token.text, min, max);
  if (!v) {
    error = NumberError(what, token.text, min, max);
    return false;
  }
  out = *v;
  return true;
}

}  // namespace

bool ScenarioRunner::Step(const std::vector<ScenarioToken>& t, std::string& error) {
  const std::string& op = t[0].text;
  auto need = [&](size_t n, const char* usage) {
    if (t.size() >= n) return true;
    error = std::string("usage: ") + usage;
    return false;
  };
  PreferenceStore* prefs = engine_.Get<PreferenceStore>();

  if (op == "load") {
    if (!need(2, "load NAME")) return false;
    if (!engine_.scenes().LoadNow(t[1].text, error)) return false;
    host_.RunFrame();
    return true;
  }
  if (op == "frames") {
    if (!need(2, "frames N")) return false;
    int64_t frames = 0;
    if (!ReadInteger(t[1], "a frame count", 0, kMaxStepFrames, frames, error)) return false;
    host_.RunFrames(static_cast<int>(frames));
    return true;
  }
  if (op == "seconds") {
    if (!need(2, "seconds S")) return false;
    double seconds = 0;
    if (!ReadReal(t[1], "seconds", 0, kMaxStepSeconds, seconds, error)) return false;
    host_.RunSeconds(seconds);
    return true;
  }
  if (op == "call") {
    if (!need(3, "call PATH#Type Operation [ARG]")) return false;
    Component* c = FindComponentAt(engine_, t[1].text, error);
    if (!c) return false;
    const MethodInfo* m = c->type().FindMethod(t[2].text);
    if (!m) {
      error = "no operation '" + t[2].text + "' on " + c->type().name;
      return false;
    }
    MethodArg arg;
    Json v = ParseValue(t, 3);
    // Scenario words are text: an unquoted 5 is still "5" to a text operation.
    if (m->arg == MethodInfo::Arg::kString && !v.is_null() && !v.is_string()) v = v.dump();
    if (!CoerceArg(v, *m, arg, error)) return false;
    if (auto* path = std::get_if<std::string>(&arg); path && m->arg == MethodInfo::Arg::kObject) {
      GameObject* go = engine_.world().Find(*path);
      if (!go) {
        error = "no object at " + Show(v);
        return false;
      }
      arg = go;
    }
    m->call(c, arg);
    return true;
  }
  if (op == "set-position") {
    if (!need(5, "set-position PATH X Y Z")) return false;
    GameObject* go = engine_.world().Find(t[1].text);
    if (!go) {
      error = "no object at " + t[1].text;
      return false;
    }
    double xyz[3] = {};
    for (int i = 0; i < 3; ++i)
      if (!ReadReal(t[2 + i], "a coordinate", -kMaxCoordinate, kMaxCoordinate, xyz[i], error)) return false;
    go->transform()->SetPosition({xyz[0], xyz[1], xyz[2]});
    return true;
  }
  if (op == "pref-int" || op == "pref-str" || op == "pref-clear") {
    if (!prefs) {
      error = "no preference store";
      return false;
    }
    if (op == "pref-clear") {
      prefs->DeleteAll();
      return true;
    }
    if (!need(3, "pref-int KEY V / pref-str KEY \"v\"")) return false;
    if (op == "pref-int") {
      int64_t v = 0;
      if (!ReadInteger(t[2], "a 32-bit whole number", INT32_MIN, INT32_MAX, v, error)) return false;
      prefs->SetInt(t[1].text, static_cast<int>(v));
    } else {
      prefs->SetString(t[1].text, t[2].text);
    }
    return true;
  }
  if (op == "session") {
    if (!need(3, "session FIELD V")) return false;
    const StaticFieldInfo* f = StaticFields::Find(t[1].text);
    if (!f) {
      error = "no session field '" + t[1].text + "'";
      return false;
    }
    return f->load(ParseValue(t, 2), error);
  }
  if (op == "expect") return Expect(t, error);

  if (ScenarioStepFn fn = ScenarioSteps::Find(op)) {
    std::vector<std::string> args;
    for (size_t i = 1; i < t.size(); ++i) args.push_back(t[i].text);
    ScenarioContext ctx{engine_, [this](int n) { host_.RunFrames(n); }};
    if (!fn(ctx, args, error)) {
      error = op + ": " + error;
      return false;
    }
    return true;
  }
  error = "unknown step '" + op + "'";
  return false;
}

bool ScenarioRunner::Expect(const std::vector<ScenarioToken>& t, std::string& error) {
  if (t.size() < 3) {
    error = "usage: expect WHAT ...";
    return false;
  }
  const std::string& what = t[1].text;
  World& world = engine_.world();
  PreferenceStore* prefs = engine_.Get<PreferenceStore>();
  auto mismatch = [&](const std::string& subject, const std::string& expected, const std::string& found) {
    error = "expect " + what + " " + subject + ": expected " + expected + ", found " + found;
    return false;
  };

  if (what == "exists" || what == "active") {
    bool want = true;
    if (t.size() < 4 || !ParseBool(t[3], want)) {
      error = "usage: expect " + what + " PATH true|false";
      return false;
    }
    GameObject* go = world.Find(t[2].text);
    if (what == "exists") {
      bool has = go && !go->destroyRequested();
      return has == want ? true : mismatch(t[2].text, want ? "true" : "false", has ? "true" : "false");
    }
    if (!go) {
      error = "no object at " + t[2].text;
      return false;
    }
    bool is = go->activeInHierarchy();
    return is == want ? true : mismatch(t[2].text, want ? "true" : "false", is ? "true" : "false");
  }
  if (what == "text") {
    if (t.size() < 4) {
      error = "usage: expect text PATH \"v\"";
      return false;
    }
    GameObject* go = world.Find(t[2].text);
    if (!go) {
      error = "no object at " + t[2].text;
      return false;
    }
    Component* c = go->GetComponentByName("Text");
    if (!c) c = go->GetComponentByName("InputField");
    const FieldInfo* f = c ? c->type().FindField("text") : nullptr;
    if (!f) {
      error = "no Text or InputField on " + t[2].text;
      return false;
    }
    Json v = f->save(c);
    std::string found = v.is_string() ? v.get<std::string>() : "";
    return found == t[3].text ? true : mismatch(t[2].text, Show(t[3].text), Show(found));
  }
  if (what == "pref-int" || what == "pref-str" || what == "pref-absent") {
    if (!prefs) {
      error = "no preference store";
      return false;
    }
    const std::string& key = t[2].text;
    if (what == "pref-absent") return !prefs->HasKey(key) ? true : mismatch(key, "absent", "present");
    if (t.size() < 4) {
      error = "usage: expect " + what + " KEY V";
      return false;
    }
    if (!prefs->HasKey(key)) return mismatch(key, Show(ParseValue(t, 3)), "absent");
    if (what == "pref-int") {
      int64_t want = 0;
      if (!ReadInteger(t[3], "a 32-bit whole number", INT32_MIN, INT32_MAX, want, error)) return false;
      int got = prefs->GetInt(key, 0);
      return want == got ? true : mismatch(key, std::to_string(want), std::to_string(got));
    }
    std::string got = prefs->GetString(key, "");
    return got == t[3].text ? true : mismatch(key, Show(t[3].text), Show(got));
  }
  if (what == "scene") {
    const std::string& got = engine_.scenes().activeName();
    return got == t[2].text ? true : mismatch("", t[2].text, got.empty() ? "no scene" : got);
  }
  if (what == "timescale") {
    double want = 0;
    if (!ReadReal(t[2], "a time scale", 0, std::numeric_limits<double>::max(), want, error)) return false;
    double got = engine_.time().timeScale;
    return std::fabs(want - got) <= 1e-4 ? true : mismatch("", t[2].text, Json(got).dump());
  }
  if (what == "field") {
    if (t.size() < 4) {
      error = "usage: expect field PATH#Type.field V";
      return false;
    }
    const std::string& spec = t[2].text;
    size_t hash = spec.rfind('#');
    size_t dot = hash == std::string::npos ? std::string::npos : spec.find('.', hash);
    if (dot == std::string::npos) {
      error = "expected PATH#Type.field, got " + spec;
      return false;
    }
    Component* c = FindComponentAt(engine_, spec.substr(0, dot), error);
    if (!c) return false;
    Json got;
    if (!ReadField(c, spec.substr(dot + 1), got, error)) return false;
    Json want = ParseValue(t, 3);
    return SameValue(want, got) ? true : mismatch(spec, Show(want), Show(got));
  }
  if (what == "session") {
    if (t.size() < 4) {
      error = "usage: expect session FIELD V";
      return false;
    }
    const StaticFieldInfo* f = StaticFields::Find(t[2].text);
    if (!f) {
      error = "no session field '" + t[2].text + "'";
      return false;
    }
    Json want = ParseValue(t, 3), got = f->save();
    return SameValue(want, got) ? true : mismatch(t[2].text, Show(want), Show(got));
  }
  if (what == "log" || what == "no-log") {
    bool has = engine_.log().Contains(t[2].text, logStart_);
    if (what == "log") return has ? true : mismatch(Show(t[2].text), "a line containing it", "none");
    return !has ? true : mismatch(Show(t[2].text), "no line containing it", "one");
  }
  error = "unknown expectation '" + what + "'";
  return false;
}

}  // namespace hb
