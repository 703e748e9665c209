#include "engine/prefs/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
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

// A set waits this long for a lock held by another process before it fails;
// opening, once per run, may wait longer.
constexpr int kBusyTimeoutMs = 250;
constexpr int kOpenBusyTimeoutMs = 2000;

// The write-ahead log is folded back into the file every this many pages and
// cut back to this size afterwards, so it stays small beside a small store.
constexpr int kWalCheckpointPages = 64;
constexpr int kJournalSizeLimitBytes = 256 * 1024;

// "file:" URI of a path: the characters a URI gives meaning to are escaped.
std::string FileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[static_cast<unsigned char>(c) & 15];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

enum class OpenResult { Ok, NotAStore, Busy, Linked, Failed };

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
  // `path` with its directory's links resolved: what SQLite is given, so that
  // it can refuse a link in the last name alone.
  std::string openPath;
  ErrorSink sink;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* clear = nullptr;
  Cache cache;
  // Changes that a failed write left out of the file: a value, or nullopt for
  // a deletion. Each later change retries them key by key, so keys this store
  // never touched (another writer's) stay as they are in the file.
  std::map<std::string, std::optional<Value>, std::less<>> pending;
  // Changes of an open batch (Begin/Commit), written together at its end.
  int batchDepth = 0;
  std::map<std::string, std::optional<Value>, std::less<>> batch;
  // Opened from a file that cannot be written: changes stay in memory.
  bool readOnly = false;
  // Set once the file passed its checks and is ours to write.
  bool healthy = false;
  // Why the last write failed, taken when it failed: a clean-up after it (a
  // rollback of a transaction the failure already ended) has its own message.
  std::string failure;

  ~Impl() { Close(); }

  void Report(const std::string& message) const { sink ? sink(message) : StderrSink(message); }

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  void Close() {
    if (!batch.empty()) {
      // A batch left open when the store closes still goes in whole.
      for (auto& [key, value] : batch) pending.insert_or_assign(key, std::move(value));
      batch.clear();
    }
    batchDepth = 0;
    if (db && healthy && !pending.empty()) {
      // Last chance for changes a lock kept out; worth a longer wait.
      sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
      if (!FlushPending())
        Report("prefs: " + path + ": " + std::to_string(pending.size()) + " change(s) could not be saved (" + failure +
               ")");
      pending.clear();
    }
    // Leave no log behind: the next run opens one file.
    if (db && healthy) Exec("PRAGMA wal_checkpoint(PASSIVE)");
    healthy = false;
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
    if (rc != SQLITE_OK) {
      failure = Error();
      return rc;
    }
    bool first = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      if (first && firstRow) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        *firstRow = text ? reinterpret_cast<const char*>(text) : "";
      }
      first = false;
    }
    if (rc != SQLITE_DONE) failure = Error();
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  OpenResult Fail(int rc, std::string* why) {
    *why = Error();
    if (db && sqlite3_extended_errcode(db) == SQLITE_CANTOPEN_SYMLINK) return OpenResult::Linked;
    if (IsDamaged(rc)) return OpenResult::NotAStore;
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? OpenResult::Busy : OpenResult::Failed;
  }

  OpenResult TryOpen(std::string* why) {
    // No link is followed: a link in the store's place would make SQLite
    // create or write the file it points to, outside the data dir.
    int rc = sqlite3_open_v2(openPath.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);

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
      if (rc == SQLITE_OK) rc = Exec(("PRAGMA wal_autocheckpoint=" + std::to_string(kWalCheckpointPages)).c_str());
    } else {
      // No WAL on this file system: a rollback journal with a full sync per
      // commit is just as safe, only slower. A library built without WAL (the
      // web page's, whose journal's sync is what writes the save through)
      // means it, so that is no fault to report.
      if (!sqlite3_compileoption_used("OMIT_WAL"))
        Report("prefs: " + path + ": journal mode '" + mode + "' instead of WAL, syncing every set");
      rc = Exec("PRAGMA synchronous=FULL");
    }
    if (rc == SQLITE_OK) rc = Exec(("PRAGMA journal_size_limit=" + std::to_string(kJournalSizeLimitBytes)).c_str());
    if (rc != SQLITE_OK) return Fail(rc, why);

    if (!existing) {
      rc = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
      if (rc != SQLITE_OK || (rc = Prepare()) != SQLITE_OK) return Fail(rc, why);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    healthy = true;
    return OpenResult::Ok;
  }

  // For a store that cannot be written (a read-only data dir or file): the
  // saved values, read without creating anything beside the file. A log left
  // by a crash needs its index file, which a read-only dir may lack; then the
  // file is read as it stands.
  bool TryOpenReadOnly() {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(openPath, ec))) return false;
    for (const char* query : {"mode=ro", "immutable=1"}) {
      int rc =
          sqlite3_open_v2(FileUri(openPath, query).c_str(), &db,
                          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
      if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        readOnly = true;
        if (Load() == SQLITE_OK) return true;
      }
      Close();
      readOnly = false;
    }
    return false;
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
    // SQLite refuses a link anywhere in the path it is given; a data dir
    // reached through links (a linked home) is the player's choice, and only
    // the store's own name must not be one.
    openPath = path;
    const fs::path realParent = fs::canonical(parent.empty() ? fs::path(".") : parent, ec);
    if (!ec) openPath = (realParent / fs::path(path).filename()).string();

    std::string why;
    OpenResult r = TryOpen(&why);
    // Some of the locks taken while opening (a file turning to WAL, another
    // process's log recovery) fail at once instead of waiting: try again for
    // as long as a set would wait while opening.
    for (int waited = 0; r == OpenResult::Busy && waited < kOpenBusyTimeoutMs; waited += 10) {
      Close();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      r = TryOpen(&why);
    }
    if (r == OpenResult::NotAStore) {
      Close();
      if (MoveAside(why)) r = TryOpen(&why);
      else return;
    }
    if (r == OpenResult::Linked) {
      Close();
      Report("prefs: " + path + " is a symbolic link, not a file in the data dir; it is left alone and " +
             "preferences are kept in memory for this run");
      return;
    }
    if (r != OpenResult::Ok) {
      Close();
      if (TryOpenReadOnly()) {
        Report("prefs: " + path + " cannot be written (" + why + "); saved values are readable, changes are kept " +
               "in memory for this run");
        return;
      }
      Report("prefs: cannot open " + path + " (" + why + "); keeping preferences in memory for this run");
    }
  }

  // True for SQLITE_OK; otherwise keeps the message as the failure's cause.
  bool Bound(int rc) {
    if (rc == SQLITE_OK) return true;
    failure = Error();
    return false;
  }

  // Steps a bound statement; true when it committed.
  bool Step(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) failure = Error();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
  }

  bool BindKey(sqlite3_stmt* st, std::string_view key) {
    return Bound(sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC));
  }

  bool WriteInt(std::string_view key, int value) {
    return BindKey(upsert, key) && Bound(sqlite3_bind_int(upsert, 2, value)) && Step(upsert);
  }
  bool WriteText(std::string_view key, std::string_view value) {
    return BindKey(upsert, key) &&
           Bound(sqlite3_bind_text(upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC)) &&
           Step(upsert);
  }

  bool WriteOne(const std::string& key, const std::optional<Value>& value) {
    if (!value) return BindKey(remove, key) && Step(remove);
    if (const int* v = std::get_if<int>(&*value)) return WriteInt(key, *v);
    return WriteText(key, std::get<std::string>(*value));
  }

  // Writes every pending change in one transaction, key by key.
  bool FlushPending() {
    if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool ok = true;
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) ok = WriteOne(it->first, it->second);
    if (ok && Exec("COMMIT") == SQLITE_OK) return true;
    // A full disk or an I/O error may have ended the transaction already.
    const std::string cause = failure;
    if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
    failure = cause;
    return false;
  }

  bool Writable() const { return db && healthy; }

  // One change to the file: written at once, or kept pending (with one report
  // per outage) and retried with every later change.
  void Write(const std::string& key, std::optional<Value> value) {
    if (!Writable()) return;
    if (batchDepth > 0) {
      batch.insert_or_assign(key, std::move(value));
      return;
    }
    if (pending.empty()) {
      if (WriteOne(key, value)) return;
      Report("prefs: " + path + ": could not store '" + key + "' (" + failure +
             "); keeping it in memory and retrying with the next change");
      pending.insert_or_assign(key, std::move(value));
      return;
    }
    pending.insert_or_assign(key, std::move(value));
    if (FlushPending()) {
      Report("prefs: " + path + ": writing works again, " + std::to_string(pending.size()) + " change(s) saved");
      pending.clear();
    }
  }

  // The end of the outermost batch: its changes join whatever is pending and
  // go to the file in one transaction, or all stay pending.
  void CommitBatch() {
    if (batch.empty()) return;
    if (!Writable()) {
      batch.clear();
      return;
    }
    const bool wasFailing = !pending.empty();
    for (auto& [key, value] : batch) pending.insert_or_assign(key, std::move(value));
    const size_t count = batch.size();
    batch.clear();
    if (FlushPending()) {
      if (wasFailing)
        Report("prefs: " + path + ": writing works again, " + std::to_string(pending.size()) + " change(s) saved");
      pending.clear();
      return;
    }
    if (!wasFailing)
      Report("prefs: " + path + ": could not store " + std::to_string(count) + " change(s) together (" + failure +
             "); keeping them in memory and retrying with the next change");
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
  impl_->Put(key, value);
  impl_->Write(std::string(key), Value(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  impl_->Put(key, std::string(value));
  impl_->Write(std::string(key), Value(std::string(value)));
}

void PreferenceStore::DeleteKey(std::string_view key) {
  Impl& m = *impl_;
  auto it = m.cache.find(key);
  if (it != m.cache.end()) m.cache.erase(it);
  m.Write(std::string(key), std::nullopt);
}

void PreferenceStore::DeleteAll() {
  Impl& m = *impl_;
  if (m.Writable() && m.pending.empty() && m.batchDepth == 0 && m.Step(m.clear)) {
    m.cache.clear();
    return;
  }
  // Kept pending, this is a deletion of each key the game had, like any other
  // change; nothing else in the file is touched on retry.
  Cache keys = std::move(m.cache);
  m.cache.clear();
  for (auto& entry : keys) m.Write(entry.first, std::nullopt);
}

void PreferenceStore::Begin() { ++impl_->batchDepth; }

void PreferenceStore::Commit() {
  Impl& m = *impl_;
  if (m.batchDepth == 0) return;
  if (--m.batchDepth == 0) m.CommitBatch();
}

bool PreferenceStore::persistent() const { return impl_->Writable(); }

bool PreferenceStore::readOnly() const { return impl_->readOnly; }

const std::string& PreferenceStore::path() const { return impl_->path; }

}  // namespace hb
