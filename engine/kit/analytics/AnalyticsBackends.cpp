#include "engine/core/Engine.h"
#include "engine/kit/analytics/KeyedAnalyticsBackend.h"
#include "engine/kit/analytics/NamedEventAnalyticsBackend.h"

namespace hb {

static std::string DataFile(Engine& engine, const char* name) {
  const std::string& dir = engine.config().dataDir;
  // An empty path makes AnalyticsEventLog keep events in memory only.
  return dir.empty() ? std::string() : dir + "/" + name;
}

void InstallAnalyticsBackendsService(Engine& engine) {
  engine.Provide(std::make_shared<KeyedAnalyticsBackend>(engine));
  engine.Provide(std::make_shared<NamedEventAnalyticsBackend>(engine));
}

KeyedAnalyticsBackend::KeyedAnalyticsBackend(Engine& engine)
    : engine_(engine), log_(DataFile(engine, "analytics-keyed.jsonl")) {}

KeyedAnalyticsBackend* KeyedAnalyticsBackend::Of(Engine& engine) { return engine.Get<KeyedAnalyticsBackend>(); }

void KeyedAnalyticsBackend::Start(const std::string& key, const StartOptions& options) {
  // An empty key is ignored entirely and leaves an earlier start in force; a later valid key
  // replaces key and options.
  if (key.empty()) return;
  started_ = true;
  ++starts_;
  key_ = key;
  options_ = options;
  if (options.logging) engine_.log().Write(false, "KeyedAnalytics: started, logging verbose");
}

bool KeyedAnalyticsBackend::LogEvent(const std::string& name) {
  if (!started_) return false;
  log_.Append("keyed", name);
  if (options_.logging) engine_.log().Write(false, "KeyedAnalytics: event " + name);
  return true;
}

NamedEventAnalyticsBackend::NamedEventAnalyticsBackend(Engine& engine) : log_(DataFile(engine, "analytics-named.jsonl")) {}

NamedEventAnalyticsBackend* NamedEventAnalyticsBackend::Of(Engine& engine) { return engine.Get<NamedEventAnalyticsBackend>(); }

}  // namespace hb
