/*
 * Keeps a table of scenario steps and runs script lines against it. Add parses a step's words and
 * usage text into a Step and files it in the shared registry, so registration must come before the
 * lines that use it. Run splits a line into tokens, matches the leading ones to the longest
 * registered step, checks the remaining ones against its usage, and calls its function. That
 * function reads its arguments through ScenarioArgs and looks up scene objects through
 * ScenarioContext. Failures travel back as text in the error parameter.
 */
#include "engine/core/ScenarioSteps.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/World.h"

namespace hb {

namespace {

constexpr size_t kRestOfLine = std::numeric_limits<size_t>::max();

struct StepArg {
  std::string name;
  std::vector<std::string> choices;  // empty: any word
};

// Required arguments come before optional ones, so min is also the index of the first optional
// argument. max is the argument count, or kRestOfLine when the last argument takes everything that
// follows.
struct Step {
  std::vector<std::string> words;
  std::string name;   // the words with single spaces
  std::string usage;  // "name args", for messages
  std::vector<StepArg> args;
  size_t min = 0, max = 0;
  ScenarioStepFn fn = nullptr;
};

std::vector<std::string> SplitWords(std::string_view s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = s.find(' ', i);
    if (j == std::string_view::npos) j = s.size();
    if (j > i) out.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Steps by their first word, longest words first, so that a family
// ("expect active", "expect field") shares one look-up.
std::map<std::string, std::vector<Step>, std::less<>>& Registry() {
  // Built on first use, so steps can register from static initialisers in other source files
  // whatever order those run in.
  static std::map<std::string, std::vector<Step>, std::less<>> steps;
  return steps;
}

[[noreturn]] void BadRegistration(std::string_view words, const char* why) {
  std::fprintf(stderr, "scenario step '%.*s': %s\n", static_cast<int>(words.size()), words.data(), why);
  std::abort();
}

// Needs at least one token. Since longer steps come first in a family, "expect field X" reaches a
// step "expect field" before a plain "expect" could take "field" as its argument. The first word
// is already equal through the map key, so comparison starts at the second.
const Step* Match(const std::vector<ScenarioToken>& t) {
  auto it = Registry().find(t[0].text);
  if (it == Registry().end()) return nullptr;
  for (const Step& s : it->second) {
    if (s.words.size() > t.size()) continue;
    bool same = true;
    for (size_t i = 1; i < s.words.size() && same; ++i) same = s.words[i] == t[i].text;
    if (same) return &s;
  }
  return nullptr;
}

bool IsStep(const std::string& name) {
  std::vector<std::string> words = SplitWords(name);
  if (words.empty()) return false;
  auto it = Registry().find(words[0]);
  if (it == Registry().end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Step& s) { return s.words == words; });
}

std::string UnknownStep(const std::vector<ScenarioToken>& t) {
  const std::string& first = t[0].text;
  auto family = Registry().find(first);
  std::string tried = first;
  std::string msg;
  // A one-word step would have matched any line starting with its word, so every step in a family
  // that gets here has a second word to list.
  if (family != Registry().end()) {
    if (t.size() > 1) tried += " " + t[1].text;
    std::vector<std::string> next;
    for (const Step& s : family->second)
      if (s.words.size() > 1) next.push_back(s.words[1]);
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    msg = "unknown step '" + tried + "'; " + first + " is followed by one of:";
    for (size_t i = 0; i < next.size(); ++i) msg += (i ? ", " : " ") + next[i];
  } else {
    msg = "unknown step '" + first + "'";
  }
  // Both spellings live side by side ("expect active", "expect-playing"):
  // point at the other one when it exists.
  std::string other = tried;
  // Only the first separator is swapped: "expect playing" tries "expect-playing", and
  // "expect-active" tries "expect active". The hint appears only if the result is registered in
  // full.
  size_t cut = other.find(' ');
  if (cut != std::string::npos) other[cut] = '-';
  else if ((cut = other.find('-')) != std::string::npos) other[cut] = ' ';
  if (other != tried && IsStep(other)) msg += " (did you mean '" + other + "'?)";
  return msg;
}

bool CheckArgs(const Step& s, const ScenarioToken* a, size_t n, std::string& error) {
  auto usage = [&] { return " (usage: " + s.usage + ")"; };
  if (n < s.min) {
    // n is the first absent argument, and n < min keeps the index inside args.
    error = "missing " + s.args[n].name + usage();
    return false;
  }
  if (n > s.max) {
    error = "unexpected '" + a[s.max].text + "'" + usage();
    return false;
  }
  // With a rest-of-line argument n can exceed args.size(), so the second bound is needed; only the
  // first word of the rest is checked against choices.
  for (size_t i = 0; i < n && i < s.args.size(); ++i) {
    const std::vector<std::string>& choices = s.args[i].choices;
    if (!choices.empty() && std::find(choices.begin(), choices.end(), a[i].text) == choices.end()) {
      error = "expected " + s.args[i].name + ", got '" + a[i].text + "'" + usage();
      return false;
    }
  }
  return true;
}

// A step's own message may already begin with its words ("expect field
// PATH: expected 2, found 0"); the others get them in front.
bool NamesStep(const std::string& error, const std::string& name) {
  // The character after the name must end it, so an error starting "expect fields" does not count
  // as naming "expect field". The strict size test makes reading that character valid.
  return error.size() > name.size() && error.compare(0, name.size(), name) == 0 &&
         (error[name.size()] == ' ' || error[name.size()] == ':');
}

}  // namespace

// The usage text is the argument specification as well as the help: "PATH [on|off]" gives min 1,
// max 2 and the choices "on" and "off" for the second argument. Mistakes in it abort the program
// with a message.
void ScenarioSteps::Add(std::string_view words, std::string_view usage, ScenarioStepFn fn) {
  Step s;
  s.words = SplitWords(words);
  if (s.words.empty() || !fn) BadRegistration(words, "no words or no function");
  // The tokenizer removes quotes and backslashes and treats a leading # as a comment, so a word
  // containing them could not be matched as plainly typed.
  for (const std::string& w : s.words)
    if (w.find_first_of("\"'#\\") != std::string::npos) BadRegistration(words, "a word with a quote, # or \\");
  for (const std::string& w : s.words) s.name += (s.name.empty() ? "" : " ") + w;
  s.usage = s.name;
  bool optional = false, rest = false;
  for (std::string& item : SplitWords(usage)) {
    s.usage += " " + item;
    if (rest) BadRegistration(words, "an argument after NAME...");
    bool opt = item.size() > 2 && item.front() == '[' && item.back() == ']';
    if (opt) item = item.substr(1, item.size() - 2);
    else if (optional) BadRegistration(words, "a required argument after an optional one");
    optional = optional || opt;
    // Brackets are already gone here, so "[VALUE...]" is both optional and the rest of the line.
    if (item.size() > 3 && item.compare(item.size() - 3, 3, "...") == 0) {
      rest = true;
      item.resize(item.size() - 3);
    }
    StepArg arg{item, {}};
    if (item.find('|') != std::string::npos) {
      // For "on|off" i goes 0, 3, 7: the pieces end at 2 and 6, then 7 passes the size. The <=
      // lets a trailing | add an empty choice.
      for (size_t i = 0; i <= item.size();) {
        size_t j = std::min(item.find('|', i), item.size());
        arg.choices.push_back(item.substr(i, j - i));
        i = j + 1;
      }
    }
    s.args.push_back(std::move(arg));
    if (!opt) ++s.min;
  }
  s.max = rest ? kRestOfLine : s.args.size();
  s.fn = fn;

  std::vector<Step>& family = Registry()[s.words[0]];
  for (const Step& other : family)
    if (other.words == s.words) BadRegistration(words, "registered twice");
  // Inserting before the first shorter step keeps the longest-first order Match relies on; steps
  // of equal length stay in registration order.
  auto at = std::find_if(family.begin(), family.end(),
                         [&](const Step& other) { return other.words.size() < s.words.size(); });
  family.insert(at, std::move(s));
}

ScenarioSteps::Outcome ScenarioSteps::Run(ScenarioContext& ctx, std::string_view line, std::string& error) {
  error.clear();
  std::vector<ScenarioToken> tokens;
  if (!TokenizeScenarioLine(line, tokens, error)) return Outcome::kFailed;
  if (tokens.empty()) return Outcome::kBlank;
  const Step* step = Match(tokens);
  if (!step) {
    error = UnknownStep(tokens);
    return Outcome::kFailed;
  }
  // The arguments point into the local token vector and the caller's line, so a step must not keep
  // them after it returns.
  const ScenarioToken* first = tokens.data() + step->words.size();
  size_t n = tokens.size() - step->words.size();
  if (!CheckArgs(*step, first, n, error)) return Outcome::kFailed;
  if (step->fn(ctx, ScenarioArgs(line, first, n), error)) return Outcome::kPassed;
  if (!NamesStep(error, step->name)) error = step->name + ": " + error;
  return Outcome::kFailed;
}

bool TokenizeScenarioLine(std::string_view line, std::vector<ScenarioToken>& out, std::string& error) {
  out.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // A # starts a comment only where a word would begin, so "/A/B#Door" stays one word.
    if (i >= n || line[i] == '#') break;
    ScenarioToken tok;
    tok.begin = i;
    while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) {
      char c = line[i];
      // Quotes may open in the middle of a word and join what touches them: a"b c"d is the single
      // token "ab cd". An empty pair still yields a token.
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
          // Backslash escapes work inside double quotes only; single quotes keep it literally.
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
    // begin and end cover the source text with its quotes and escapes, which Value needs to
    // recover the original spelling.
    tok.end = i;
    out.push_back(std::move(tok));
  }
  return true;
}

// Reads all arguments from the given index as one value, or null if there are none. Parsing
// reports failure as a discarded value instead of throwing, so each reading can fall through to
// the next.
Json ScenarioArgs::Value(size_t from) const {
  if (from >= count_) return Json();
  const ScenarioToken* t = first_ + from;
  size_t n = count_ - from;
  std::string_view raw = line_.substr(t[0].begin, t[n - 1].end - t[0].begin);
  // A word in quotes is a text, whatever it spells.
  if (n == 1 && (raw.front() == '"' || raw.front() == '\'')) return t[0].text;
  // As written, so that texts inside arrays and records keep their quotes.
  Json asWritten = Json::parse(raw, nullptr, false);
  if (!asWritten.is_discarded()) return asWritten;
  std::string joined;
  for (size_t i = 0; i < n; ++i) {
    if (i) joined += ' ';
    joined += t[i].text;
  }
  // Catches JSON typed with escapes: [\"a\"] fails as written but parses once the tokenizer has
  // removed the backslashes. Text that is still not JSON, such as hello world, becomes a string
  // with single spaces between words.
  if (!t[0].quoted) {
    Json unquoted = Json::parse(joined, nullptr, false);
    if (!unquoted.is_discarded()) return unquoted;
  }
  return joined;
}

// The index must be below the argument count; it is not checked here. On failure out keeps its old
// value.
bool ScenarioArgs::Integer(size_t i, const char* what, int64_t min, int64_t max, int64_t& out,
                           std::string& error) const {
  auto v = ParseInteger(first_[i].text, min, max);
  if (!v) {
    error = NumberError(what, first_[i].text, min, max);
    return false;
  }
  out = *v;
  return true;
}

bool ScenarioArgs::Real(size_t i, const char* what, double min, double max, double& out, std::string& error) const {
  auto v = ParseReal(first_[i].text, min, max);
  if (!v) {
    error = NumberError(what, first_[i].text, min, max);
    return false;
  }
  out = *v;
  return true;
}

GameObject* ScenarioContext::FindObject(std::string_view path, std::string& error) const {
  GameObject* go = engine.world().Find(path);
  if (!go) error = "no object at " + std::string(path);
  return go;
}

Component* ScenarioContext::FindComponent(std::string_view pathAndType, std::string& error) const {
  // Splits at the last #, so an earlier one stays part of the path: "/A/B#Door" gives "/A/B" and
  // "Door".
  size_t hash = pathAndType.rfind('#');
  if (hash == std::string_view::npos) {
    error = "expected PATH#Type, got " + std::string(pathAndType);
    return nullptr;
  }
  std::string_view path = pathAndType.substr(0, hash), type = pathAndType.substr(hash + 1);
  GameObject* go = FindObject(path, error);
  if (!go) return nullptr;
  Component* c = go->GetComponentByName(type);
  if (!c) error = "no " + std::string(type) + " on " + std::string(path);
  return c;
}

}  // namespace hb
