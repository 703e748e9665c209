#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

namespace hb {

namespace {

namespace fs = std::filesystem;

// Heterogeneous lookup: a read with a string_view key allocates nothing.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using Value = std::variant<int, std::string>;
using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// A set waits this long for a lock held by another process before it fails.
constexpr int kBusyTimeoutMs = 250;

enum class OpenResult { Ok, NotAStore, Failed };

// Codes that mean "this file is not (or no longer) a store we can use", as
// opposed to "we cannot get at it right now".
bool IsDamaged(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void StderrSink(std::string_view message) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace

struct PreferenceStore::Impl {
  std::string path;
  ErrorSink sink;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;
  Cache cache;
  // Set after a failed write: the file lags behind the cache, and the next
  // change rewrites the whole file from the cache.
  bool unsaved = false;

  ~Impl() { Close(); }

  void Report(const std::string& message) const { sink ? sink(message) : StderrSink(message); }

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  void Close() {
    for (sqlite3_stmt** st : {&upsert, &remove, &clear}) {
      sqlite3_finalize(*st);
      *st = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
    cache.clear();
  }

  // Runs one statement to its end; `firstRow` receives the first column of
  // the first row, if any.
  int Exec(const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      if (first && firstRow) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        *firstRow = text ? reinterpret_cast<const char*>(text) : "";
      }
      first = false;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  OpenResult Fail(int rc, std::string* why) {
    *why = Error();
    return IsDamaged(rc) ? OpenResult::NotAStore : OpenResult::Failed;
  }

  OpenResult TryOpen(std::string* why) {
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Judge the file before changing anything in it, so that a file moved
    // aside is exactly what was found.
    std::string check;
    if ((rc = Exec("PRAGMA quick_check", &check)) != SQLITE_OK) return Fail(rc, why);
    if (check != "ok") {
      *why = "integrity check: " + check;
      return OpenResult::NotAStore;
    }
    std::string found;
    if ((rc = Exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &found)) != SQLITE_OK)
      return Fail(rc, why);
    const bool existing = found == "prefs";
    if (existing) {
      // A "prefs" table of some other shape is not ours to use.
      if ((rc = Prepare()) != SQLITE_OK || (rc = Load()) != SQLITE_OK) {
        *why = Error();
        return (rc & 0xff) == SQLITE_ERROR || IsDamaged(rc) ? OpenResult::NotAStore : OpenResult::Failed;
      }
    }

    // WAL: a commit is an append to the log that is in the kernel's hands
    // once the call returns, so killing the process cannot undo it. NORMAL
    // skips the fsync per commit; only a power cut could lose the last sets.
    std::string mode;
    if ((rc = Exec("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return Fail(rc, why);
    if (mode == "wal") {
      rc = Exec("PRAGMA synchronous=NORMAL");
    } else {
      // No WAL on this file system: a rollback journal with a full sync per
      // commit is just as safe, only slower.
      Report("prefs: " + path + ": journal mode '" + mode + "' instead of WAL, syncing every set");
      rc = Exec("PRAGMA synchronous=FULL");
    }
    if (rc != SQLITE_OK) return Fail(rc, why);

    if (!existing) {
      rc = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
      if (rc != SQLITE_OK || (rc = Prepare()) != SQLITE_OK) return Fail(rc, why);
    }
    return OpenResult::Ok;
  }

  int Prepare() {
    struct {
      sqlite3_stmt** st;
      const char* sql;
    } statements[] = {
        {&upsert, "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&clear, "DELETE FROM prefs"},
    };
    for (auto& s : statements) {
      int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr);
      if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
  }

  int Load() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (!k) {
        ++skipped;
        continue;
      }
      std::string key(k, static_cast<size_t>(sqlite3_column_bytes(st, 0)));
      switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
          sqlite3_int64 v = sqlite3_column_int64(st, 1);
          if (v < INT_MIN || v > INT_MAX) {
            ++skipped;
            break;
          }
          cache.insert_or_assign(std::move(key), Value(static_cast<int>(v)));
          break;
        }
        case SQLITE_TEXT: {
          const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
          std::string text(t ? t : "", t ? static_cast<size_t>(sqlite3_column_bytes(st, 1)) : 0);
          cache.insert_or_assign(std::move(key), Value(std::move(text)));
          break;
        }
        default:  // written by something else: reads as absent
          ++skipped;
      }
    }
    sqlite3_finalize(st);
    if (skipped > 0)
      Report("prefs: " + path + ": ignored " + std::to_string(skipped) +
             " stored value(s) that are neither a 32-bit int nor a text");
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  bool MoveAside(const std::string& why) {
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
      target = path + ".corrupt-" + std::to_string(n);
      if (!fs::exists(fs::symlink_status(target, ec)) && !fs::exists(fs::symlink_status(target + "-wal", ec))) break;
    }
    fs::rename(path, target, ec);
    if (ec) {
      Report("prefs: " + path + " is not a usable preference store (" + why + ") and could not be moved aside (" +
             ec.message() + "); keeping preferences in memory for this run");
      return false;
    }
    // The log and index beside it belong to the old file; a fresh store
    // must not pick them up.
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
    fs::remove(path + "-shm", ec);
    Report("prefs: " + path + " is not a usable preference store (" + why + "); moved it to " + target +
           " and started a fresh store");
    return true;
  }

  void Open() {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string why;
    OpenResult r = TryOpen(&why);
    if (r == OpenResult::NotAStore) {
      Close();
      if (MoveAside(why)) r = TryOpen(&why);
      else return;
    }
    if (r != OpenResult::Ok) {
      Close();
      Report("prefs: cannot open " + path + " (" + why + "); keeping preferences in memory for this run");
    }
  }

  // Steps a bound statement; true when it committed.
  bool Step(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  }

  bool BindKey(sqlite3_stmt* st, std::string_view key) {
    return sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
  }

  bool WriteInt(std::string_view key, int value) {
    return BindKey(upsert, key) && sqlite3_bind_int(upsert, 2, value) == SQLITE_OK && Step(upsert);
  }
  bool WriteText(std::string_view key, std::string_view value) {
    return BindKey(upsert, key) &&
           sqlite3_bind_text(upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC) == SQLITE_OK &&
           Step(upsert);
  }

  // Makes the file equal to the cache in one transaction.
  bool Resync() {
    if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool ok = Step(clear);
    for (auto it = cache.begin(); ok && it != cache.end(); ++it) {
      const std::string& key = it->first;
      ok = std::visit(
          [&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, int>) return WriteInt(key, v);
            else return WriteText(key, v);
          },
          it->second);
    }
    if (ok && Exec("COMMIT") == SQLITE_OK) return true;
    Exec("ROLLBACK");
    return false;
  }

  // Called after every change: `written` tells whether the single-row write
  // committed. While the file lags, each change retries a full rewrite.
  void AfterWrite(bool written, std::string_view key) {
    if (unsaved) {
      if (Resync()) {
        unsaved = false;
        Report("prefs: " + path + ": writing works again, all " + std::to_string(cache.size()) + " values saved");
      }
      return;
    }
    if (!written) {
      unsaved = true;
      Report("prefs: " + path + ": could not store '" + std::string(key) + "' (" + Error() +
             "); keeping it in memory and retrying with the next change");
    }
  }

  template <typename V>
  void Put(std::string_view key, V&& value) {
    auto it = cache.find(key);
    if (it != cache.end()) it->second = std::forward<V>(value);
    else cache.emplace(std::string(key), std::forward<V>(value));
  }
};

PreferenceStore::PreferenceStore() : impl_(std::make_unique<Impl>()) {}

PreferenceStore::PreferenceStore(std::string path, ErrorSink sink) : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(path);
  impl_->sink = std::move(sink);
  impl_->Open();
}

PreferenceStore PreferenceStore::InMemory() { return PreferenceStore(); }

PreferenceStore::~PreferenceStore() = default;
PreferenceStore::PreferenceStore(PreferenceStore&&) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&&) noexcept = default;

int PreferenceStore::GetInt(std::string_view key, int def) const {
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view def) const {
  auto it = impl_->cache.find(key);
  if (it != impl_->cache.end())
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

bool PreferenceStore::HasKey(std::string_view key) const { return impl_->cache.find(key) != impl_->cache.end(); }

void PreferenceStore::SetInt(std::string_view key, int value) {
  Impl& m = *impl_;
  bool written = m.db && !m.unsaved && m.WriteInt(key, value);
  m.Put(key, value);
  if (m.db) m.AfterWrite(written, key);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Impl& m = *impl_;
  bool written = m.db && !m.unsaved && m.WriteText(key, value);
  m.Put(key, std::string(value));
  if (m.db) m.AfterWrite(written, key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  Impl& m = *impl_;
  bool written = m.db && !m.unsaved && m.BindKey(m.remove, key) && m.Step(m.remove);
  auto it = m.cache.find(key);
  if (it != m.cache.end()) m.cache.erase(it);
  if (m.db) m.AfterWrite(written, key);
}

void PreferenceStore::DeleteAll() {
  Impl& m = *impl_;
  bool written = m.db && !m.unsaved && m.Step(m.clear);
  m.cache.clear();
  if (m.db) m.AfterWrite(written, "*");
}

bool PreferenceStore::persistent() const { return impl_->db != nullptr; }

const std::string& PreferenceStore::path() const { return impl_->path; }

}  // namespace hb
