// Where a simulated analytics back end delivers: one JSON line per event,
// with a timestamp, appended to a file in the data directory (and kept in
// memory for inspection).
#pragma once

#include <string>
#include <vector>

namespace hb {

class AnalyticsEventLog {
 public:
  // `path` empty: memory only.
  explicit AnalyticsEventLog(std::string path) : path_(std::move(path)) {}
  void Append(const std::string& backend, const std::string& event);
  const std::vector<std::string>& events() const { return events_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string> events_;
};

}  // namespace hb
