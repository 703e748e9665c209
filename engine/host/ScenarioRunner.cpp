#include "engine/host/ScenarioRunner.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/ScenarioSteps.h"
#include "engine/host/HeadlessHost.h"

namespace hb {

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
        std::fflush(stdout);
        std::printf("scenario failed at line %d: %s\n", lineNo, error.c_str());
        std::fflush(stdout);
        return 1;
    }
  }
  std::fflush(stdout);
  std::printf("scenario passed: %d steps\n", steps);
  std::fflush(stdout);
  return 0;
}

}  // namespace hb
