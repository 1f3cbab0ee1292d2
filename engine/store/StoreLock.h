// The data folder's lock: one program at a time works on a folder's store, so two runs cannot each write
// their own copy of the records over the other's. An exclusive flock on "PlayerPrefs.lock" in the folder,
// held while any StoreLock of the folder is alive; the kernel drops it when the holder ends, however it
// ends, so a killed program never leaves a stale lock. The holder's process id is written into the file
// for the message of a program that is refused. Main thread.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class StoreLock {
 public:
  static constexpr const char* kFileName = "PlayerPrefs.lock";

  // The lock of `dir` (which must exist). Every holder in this process shares one lock per folder (a
  // second store or a tool's command on the folder of the game's own store is not another program; a
  // forked child is). Null when another program holds it or the lock file cannot be made, with the reason in
  // `error`: "the data folder DIR is in use by another program (process N)" or "cannot make the lock file …".
  static std::shared_ptr<StoreLock> Acquire(const std::filesystem::path& dir, std::string& error);

  ~StoreLock();
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  const std::filesystem::path& Folder() const { return dir_; }

 private:
  StoreLock(std::filesystem::path dir, int fd, dev_t device, ino_t inode, pid_t owner)
      : dir_(std::move(dir)), fd_(fd), device_(device), inode_(inode), owner_(owner) {}

  std::filesystem::path dir_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  pid_t owner_ = 0;  // the process that took it
};

}  // namespace engine
