#include "engine/store/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// The folders this process holds. An flock belongs to one open file, so a second open of the same lock
// file in this process would be refused like another program's: holders of one folder share its lock.
// Process-wide because the kernel's lock is. A forked child sees its parent's entries but is another
// program: it shares none of them.
std::vector<std::weak_ptr<StoreLock>>& Held() {
  static std::vector<std::weak_ptr<StoreLock>> held;
  return held;
}

std::string ErrnoText(int err) {
  return std::error_code(err, std::generic_category()).message();
}

// The process id the holder wrote into the lock file; 0 when unknown.
long HolderPid(int fd) {
  char buffer[32] = {};
  ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (got <= 0) return 0;
  long pid = 0;
  auto [end, ec] = std::from_chars(buffer, buffer + got, pid);
  return ec == std::errc() && pid > 0 ? pid : 0;
}

void WritePid(int fd) {
  const std::string text = std::to_string(::getpid()) + "\n";
  // Only for the message of a program that is refused: a full disk that refuses it changes nothing.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
  }
}

}  // namespace

std::shared_ptr<StoreLock> StoreLock::Acquire(const std::filesystem::path& dir, std::string& error) {
  error.clear();
  const std::filesystem::path file = dir / kFileName;
  bool writable = true;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0 && (errno == EROFS || errno == EACCES)) {
    // A read-only folder: an existing lock file can still be locked; the store then reports the rest.
    writable = false;
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (fd < 0) {
    error = "cannot make the lock file " + file.string() + " (" + ErrnoText(errno) + ")";
    return nullptr;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "cannot use the lock file " + file.string() + " (not a regular file)";
    ::close(fd);
    return nullptr;
  }
  auto& held = Held();
  std::erase_if(held, [](const std::weak_ptr<StoreLock>& lock) { return lock.expired(); });
  for (const auto& weak : held) {
    auto lock = weak.lock();
    if (lock && lock->owner_ == ::getpid() && lock->device_ == info.st_dev && lock->inode_ == info.st_ino) {
      ::close(fd);
      return lock;
    }
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      const long pid = HolderPid(fd);
      error = "the data folder " + dir.string() + " is in use by another program" +
              (pid ? " (process " + std::to_string(pid) + ")" : std::string());
    } else {
      error = "cannot lock " + file.string() + " (" + ErrnoText(err) + ")";
    }
    ::close(fd);
    return nullptr;
  }
  if (writable) WritePid(fd);
  std::shared_ptr<StoreLock> lock(new StoreLock(dir, fd, info.st_dev, info.st_ino, ::getpid()));
  held.push_back(lock);
  return lock;
}

StoreLock::~StoreLock() {
  // Closing the only descriptor of the lock file releases the lock; the file itself stays, so a later
  // program locks the same file (removing it could let two programs lock two different files).
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
