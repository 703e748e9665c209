// Runs a scenario script against the headless host: one step a line
// (`#` comments, shell-like quoting), see tests/scenarios/ for examples and
// engine/core/ScenarioSteps.h for the steps.
// Its verdict, "scenario passed: N steps" or "scenario failed at line L: ...",
// is printed by PrintVerdict(): after the engine has shut down, so that it is
// the last line whatever quitting logs. It is escaped and cut as log lines
// are (see Log::Escape), so it stays one line whatever it quotes.
#pragma once

#include <string>

namespace hb {

class Engine;
class HeadlessHost;

class ScenarioRunner {
 public:
  ScenarioRunner(Engine& engine, HeadlessHost& host) : engine_(engine), host_(host) {}

  // Returns the process exit code: 0 passed, 1 failed, 2 unreadable script.
  int RunFile(const std::string& path);
  int RunText(const std::string& text);
  const std::string& verdict() const { return verdict_; }
  void PrintVerdict() const;

 private:
  int Verdict(int code, std::string line);

  Engine& engine_;
  HeadlessHost& host_;
  std::string verdict_;
};

}  // namespace hb
