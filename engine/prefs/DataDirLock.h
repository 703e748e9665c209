// One running game per data dir: two games writing one preference store and
// one log would undo each other's progress. The lock is an advisory lock on
// the directory itself (and on "<dir>/hoofbeat.lock" beside it), so deleting
// or replacing the lock file does not let a second game in; it is released
// when the holder exits, however it exits.
#pragma once

#include <optional>
#include <string>

namespace hb {

class DataDirLock {
 public:
  // Creates `dir` if needed and takes the lock. Nullopt with `error` set when
  // another process holds it. A dir that cannot be locked (a file system
  // without locks) is let through unlocked.
  static std::optional<DataDirLock> Acquire(const std::string& dir, std::string& error);

  ~DataDirLock();
  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  bool held() const { return dirFd_ >= 0 || fileFd_ >= 0; }

 private:
  DataDirLock(int dirFd, int fileFd) : dirFd_(dirFd), fileFd_(fileFd) {}
  void Release();
  int dirFd_ = -1;
  int fileFd_ = -1;
};

}  // namespace hb
