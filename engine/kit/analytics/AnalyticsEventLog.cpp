/*
 * Records each event in memory first, then appends it to the file, if there is one, skipping
 * silently when it cannot be opened.
 */
#include "engine/kit/analytics/AnalyticsEventLog.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

namespace hb {

void AnalyticsEventLog::Append(const std::string& backend, const std::string& event) {
  events_.push_back(event);
  if (path_.empty()) return;
  auto now = std::chrono::system_clock::now();
  long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Event names come from servers too: the JSON writer escapes them.
  nlohmann::ordered_json line{{"time_ms", ms}, {"backend", backend}, {"event", event}};
  std::ofstream out(path_, std::ios::app);
  // Indent -1 keeps each event on one line; invalid UTF-8 is replaced instead of making dump
  // throw.
  if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace hb
