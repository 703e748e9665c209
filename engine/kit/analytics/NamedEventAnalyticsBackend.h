// The second simulated analytics back end: takes events by name, no set-up.
#pragma once

#include <string>

#include "engine/core/Fwd.h"
#include "engine/kit/analytics/AnalyticsEventLog.h"

namespace hb {

class NamedEventAnalyticsBackend {
 public:
  explicit NamedEventAnalyticsBackend(Engine& engine);
  static NamedEventAnalyticsBackend* Of(Engine& engine);  // null in an engine without one

  void LogEvent(const std::string& name) { log_.Append("named", name); }
  const AnalyticsEventLog& delivered() const { return log_; }

 private:
  AnalyticsEventLog log_;
};

}  // namespace hb
