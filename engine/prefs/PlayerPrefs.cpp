#include "engine/prefs/PlayerPrefs.h"

#include <memory>

#include "engine/core/RunningEngine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace hb {

// The store lives in the data directory; an engine without one (unit tests)
// keeps its preferences in memory.
void InstallPrefsService(Engine& engine) {
  const std::string& dir = engine.config().dataDir;
  if (dir.empty()) {
    engine.Provide(std::make_shared<PreferenceStore>(PreferenceStore::InMemory()));
  } else {
    engine.Provide(std::make_shared<PreferenceStore>(dir + "/prefs.sqlite",
                                                     [](std::string_view msg) { Log::Error(msg); }));
  }
}

PreferenceStore* PlayerPrefs::Store() {
  return RunningService<PreferenceStore>();
}

PlayerPrefs::Batch::Batch() : store_(Store()) {
  if (store_) store_->Begin();
}
PlayerPrefs::Batch::~Batch() {
  if (store_) store_->Commit();
}

int PlayerPrefs::GetInt(std::string_view key, int def) {
  PreferenceStore* s = Store();
  // A missing store reads like a missing key.
  return s ? s->GetInt(key, def) : def;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  PreferenceStore* s = Store();
  return s ? s->GetString(key, def) : std::string(def);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  // Without an engine the value is dropped, so a later read gives the default.
  if (PreferenceStore* s = Store()) s->SetInt(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (PreferenceStore* s = Store()) s->SetString(key, value);
}
// True whatever type is stored: a key holding the text "5" exists, yet GetInt returns its default.
bool PlayerPrefs::HasKey(std::string_view key) {
  PreferenceStore* s = Store();
  return s && s->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  if (PreferenceStore* s = Store()) s->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  if (PreferenceStore* s = Store()) s->DeleteAll();
}

}  // namespace hb
