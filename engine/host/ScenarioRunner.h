// Runs a scenario script against the headless host: one step a line
// (`#` comments, shell-like quoting), see tests/scenarios/ for examples.
// Prints "scenario passed: N steps" or "scenario failed at line L: ...".
#pragma once

#include <string>
#include <vector>

namespace hb {

class Engine;
class HeadlessHost;

struct ScenarioToken {
  std::string text;
  bool quoted = false;
};

class ScenarioRunner {
 public:
  ScenarioRunner(Engine& engine, HeadlessHost& host) : engine_(engine), host_(host) {}

  // Returns the process exit code: 0 passed, 1 failed, 2 unreadable script.
  int RunFile(const std::string& path);
  int RunText(const std::string& text);

  // Splits one line into words; false with `error` on an unclosed quote.
  static bool Tokenize(const std::string& line, std::vector<ScenarioToken>& out, std::string& error);

 private:
  bool Step(const std::vector<ScenarioToken>& tokens, std::string& error);
  bool Expect(const std::vector<ScenarioToken>& tokens, std::string& error);

  Engine& engine_;
  HeadlessHost& host_;
  size_t logStart_ = 0;
};

}  // namespace hb
