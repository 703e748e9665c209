// The game's key-value store: 32-bit ints and texts by case-sensitive key,
// kept in one SQLite file. Every set is committed before it returns, so a
// killed process never loses a value it was told is stored. Reads come from
// an in-memory copy loaded at open. Nothing here throws: failures are
// reported to the error sink and the store keeps serving from memory. A
// change that could not be written is retried, key by key, with the next
// ones; keys the store did not change are never rewritten or deleted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace hb {

class PreferenceStore {
 public:
  using ErrorSink = std::function<void(std::string_view message)>;

  // Opens or creates the store at `path` (its directory is created too).
  // A file that is not a usable store is renamed "<path>.corrupt-<n>" and a
  // fresh store takes its place. A file that cannot be written (read-only
  // dir) is read, and changes stay in memory. The default sink writes to
  // stderr.
  explicit PreferenceStore(std::string path, ErrorSink sink = {});
  // A store that lives in memory only, for tests.
  static PreferenceStore InMemory();

  ~PreferenceStore();
  PreferenceStore(PreferenceStore&&) noexcept;
  PreferenceStore& operator=(PreferenceStore&&) noexcept;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key holds an int or a text; reading it as the other type yields `def`.
  int GetInt(std::string_view key, int def = 0) const;
  std::string GetString(std::string_view key, std::string_view def = "") const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Changes made between Begin() and its Commit() reach the file in one
  // transaction: a process killed before the commit leaves none of them, one
  // killed after it leaves all. Reads see them at once. Pairs nest; only the
  // outermost Commit() writes. A batch the file refuses is kept and retried,
  // still whole, with the next change.
  void Begin();
  void Commit();

  // False for an in-memory store and when the file could not be opened for
  // writing.
  bool persistent() const;
  // True when the saved values came from a file that cannot be written.
  bool readOnly() const;
  const std::string& path() const;

 private:
  PreferenceStore();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hb
