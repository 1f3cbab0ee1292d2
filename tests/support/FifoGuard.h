// A FIFO made for a test, with a guard thread that opens its writing end after a generous bound, so code
// that blocks opening it for reading is released and the test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace testing_support {

class FifoGuard {
 public:
  explicit FifoGuard(std::filesystem::path path, std::chrono::seconds bound = std::chrono::seconds(30))
      : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    thread_ = std::thread([this, bound] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (cv_.wait_for(lock, bound, [this] { return done_; })) return;
      // A reader blocked in open() returns once a writer opens; closing at once gives it end of file.
      int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        released_ = true;
        ::close(fd);
      }
    });
  }
  ~FifoGuard() {
    Stop();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  FifoGuard(const FifoGuard&) = delete;
  FifoGuard& operator=(const FifoGuard&) = delete;

  bool made() const { return made_; }
  // Ends the guard; true when it had to release a reader blocked on the FIFO.
  bool Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    return released_;
  }

 private:
  std::filesystem::path path_;
  bool made_ = false;
  bool released_ = false;
  bool done_ = false;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::thread thread_;
};

}  // namespace testing_support
