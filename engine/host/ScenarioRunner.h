// Runs a scenario script against the headless host: one step a line
// (`#` comments, shell-like quoting), see tests/scenarios/ for examples and
// engine/core/ScenarioSteps.h for the steps.
// Prints "scenario passed: N steps" or "scenario failed at line L: ...".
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

 private:
  Engine& engine_;
  HeadlessHost& host_;
};

}  // namespace hb
