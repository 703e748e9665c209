// The first simulated analytics back end: started once with a key, then takes
// events by name. Events before the start are dropped.
#pragma once

#include <string>

#include "engine/core/Fwd.h"
#include "engine/kit/analytics/AnalyticsEventLog.h"

namespace hb {

class KeyedAnalyticsBackend {
 public:
  enum class LogLevel { Verbose, Debug, Info, Warn, Error };
  struct StartOptions {
    bool crashReporting = true;
    bool logging = false;
    LogLevel logLevel = LogLevel::Verbose;
  };

  explicit KeyedAnalyticsBackend(Engine& engine);
  static KeyedAnalyticsBackend* Of(Engine& engine);  // null in an engine without one

  void Start(const std::string& key, const StartOptions& options);
  bool started() const { return started_; }
  const std::string& key() const { return key_; }
  const StartOptions& options() const { return options_; }
  int startCount() const { return starts_; }

  // False when not started.
  bool LogEvent(const std::string& name);
  const AnalyticsEventLog& delivered() const { return log_; }

 private:
  Engine& engine_;
  AnalyticsEventLog log_;
  bool started_ = false;
  int starts_ = 0;
  std::string key_;
  StartOptions options_;
};

}  // namespace hb
