#include "engine/host/ScenarioRunner.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/host/HeadlessHost.h"

namespace hb {

namespace {
constexpr size_t kVerdictTailBytes = 1024;
}  // namespace

int ScenarioRunner::RunFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Verdict(2, "scenario failed at line 0: cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return RunText(ss.str());
}

int ScenarioRunner::RunText(const std::string& text) {
  ScenarioContext ctx{engine_, [this](int n) { host_.RunFrames(n); }, [this](double s) { host_.RunSeconds(s); },
                      engine_.log().total()};
  std::istringstream in(text);
  std::string line, error;
  int lineNo = 0, steps = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    switch (ScenarioSteps::Run(ctx, line, error)) {
      case ScenarioSteps::Outcome::kBlank: break;
      case ScenarioSteps::Outcome::kPassed: ++steps; break;
      case ScenarioSteps::Outcome::kFailed:
        return Verdict(1, "scenario failed at line " + std::to_string(lineNo) + ": " + error);
    }
  }
  return Verdict(0, "scenario passed: " + std::to_string(steps) + " steps");
}

int ScenarioRunner::Verdict(int code, std::string line) {
  // One line, whatever the script or the game echoed into it (a control
  // character, a value of megabytes); a cut keeps the end, what was found.
  verdict_ = Log::Escape(line, Log::kMaxLineBytes, kVerdictTailBytes);
  return code;
}

void ScenarioRunner::PrintVerdict() const {
  // Prints nothing when no script has been run.
  if (verdict_.empty()) return;
  std::fflush(stdout);
  std::printf("%s\n", verdict_.c_str());
  std::fflush(stdout);
}

}  // namespace hb
