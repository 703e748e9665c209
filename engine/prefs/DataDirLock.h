// One running game per data dir: two games writing one preference store and
// one log would undo each other's progress. The lock is an advisory file lock
// on "<dir>/hoofbeat.lock", released when the holder exits, however it exits.
#pragma once

#include <optional>
#include <string>

namespace hb {

class DataDirLock {
 public:
  // Creates `dir` if needed and takes the lock. Nullopt with `error` set when
  // another process holds it. A dir where no lock file can be made (read-only)
  // is let through unlocked: nothing can be written there anyway; so is a
  // file system without locks.
  static std::optional<DataDirLock> Acquire(const std::string& dir, std::string& error);

  ~DataDirLock();
  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace hb
