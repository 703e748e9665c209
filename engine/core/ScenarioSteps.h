// The steps of scenario scripts, one registry for all of them. A step is named
// by its words ("load", "expect active", "key-down") and declares its
// arguments in a usage line; each engine module adds the steps it can serve
// from its registration (Registry::Step). The dispatcher checks the argument count and
// the listed choices, so a step body reads its arguments without re-checking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace hb {

class Component;
class Engine;
class GameObject;

// One word of a scenario line, unquoted.
struct ScenarioToken {
  std::string text;
  bool quoted = false;        // some of it stood in quotes
  size_t begin = 0, end = 0;  // where it stands in its line
};

// Shell-like words: blanks separate, "…" and '…' quote (\ escapes inside
// "…"), \ escapes outside quotes, # starting a word begins a comment.
// False with `error` on an unclosed quote.
bool TokenizeScenarioLine(std::string_view line, std::vector<ScenarioToken>& out, std::string& error);

struct ScenarioContext {
  ScenarioContext(Engine& e, std::function<void(int)> frames, std::function<void(double)> seconds = nullptr,
                  size_t firstLogLine = 0)
      : engine(e), runFrames(std::move(frames)), runSeconds(std::move(seconds)), logStart(firstLogLine) {}

  Engine& engine;
  // Run frames of the host: a count, or until that much host time has passed
  // (a context without the second refuses `seconds`).
  std::function<void(int frames)> runFrames;
  std::function<void(double seconds)> runSeconds;
  // The first log line that `expect log` reads: the scenario's start.
  size_t logStart = 0;

  // Fill `error` ("no object at PATH", "no Type on PATH") when absent.
  GameObject* FindObject(std::string_view path, std::string& error) const;
  Component* FindComponent(std::string_view pathAndType, std::string& error) const;
};

// The words of a line after the step's own.
class ScenarioArgs {
 public:
  ScenarioArgs(std::string_view line, const ScenarioToken* first, size_t count)
      : line_(line), first_(first), count_(count) {}

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const std::string& operator[](size_t i) const { return first_[i].text; }

  // The words from `from` to the end as a value written as in scene files
  // (3, 1.5, true, "text", [0, 90, 0], ["a", "b"]); other words are a text.
  // Null when there are none.
  Json Value(size_t from) const;
  // The whole word as a number within the range, or false with the reason.
  bool Integer(size_t i, const char* what, int64_t min, int64_t max, int64_t& out, std::string& error) const;
  bool Real(size_t i, const char* what, double min, double max, double& out, std::string& error) const;

 private:
  std::string_view line_;
  const ScenarioToken* first_;
  size_t count_;
};

// Returns false with `error` set to what was expected and what was found.
using ScenarioStepFn = bool (*)(ScenarioContext& ctx, const ScenarioArgs& args, std::string& error);

class ScenarioSteps {
 public:
  // `words` name the step; `usage` lists its arguments: NAME one word,
  // a|b one of those words, [NAME] optional (only at the end), NAME... the
  // rest of the line (one word or more). Registering the same words twice,
  // or an unreadable usage, stops the program at start-up.
  static void Add(std::string_view words, std::string_view usage, ScenarioStepFn fn);

  enum class Outcome { kBlank, kPassed, kFailed };
  // Runs one line: the longest registered words that begin it pick the step.
  // On failure `error` names the step and says what was expected and found.
  static Outcome Run(ScenarioContext& ctx, std::string_view line, std::string& error);
};

}  // namespace hb
