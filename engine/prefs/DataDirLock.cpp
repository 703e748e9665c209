#include "engine/prefs/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace hb {

namespace {

// -1 free (or nothing to lock), -2 held elsewhere, else the locked descriptor.
constexpr int kUnlocked = -1;
constexpr int kHeld = -2;

int LockOpened(int fd) {
  if (fd < 0) return kUnlocked;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
  const int why = errno;
  ::close(fd);
  // A file system without locks must not keep the game from starting.
  return why == EWOULDBLOCK ? kHeld : kUnlocked;
}

}  // namespace

std::optional<DataDirLock> DataDirLock::Acquire(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The directory itself carries the lock: its inode stays the same for as
  // long as the store inside it does, whatever happens to the names in it.
  const int dirFd = LockOpened(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd == kHeld) {
    error = "the data dir " + dir + " is in use by another running game";
    return std::nullopt;
  }
  // The lock file is still made and locked, so that a game from before the
  // directory lock sees this one too. A read-only dir or file: a lock taken
  // on a read-only descriptor still counts.
  const std::string file = dir + "/hoofbeat.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  const int fileFd = LockOpened(fd);
  if (fileFd == kHeld) {
    if (dirFd >= 0) ::close(dirFd);
    error = "the data dir " + dir + " is in use by another running game";
    return std::nullopt;
  }
  return DataDirLock(dirFd, fileFd);
}

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
  for (int* fd : {&dirFd_, &fileFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : dirFd_(std::exchange(other.dirFd_, -1)), fileFd_(std::exchange(other.fileFd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    Release();
    dirFd_ = std::exchange(other.dirFd_, -1);
    fileFd_ = std::exchange(other.fileFd_, -1);
  }
  return *this;
}

}  // namespace hb
