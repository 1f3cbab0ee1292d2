// A small file system of its own (tmpfs) mounted on a folder, unmounted at the end; for tests of a full or
// read-only disk. Mounting needs root's CAP_SYS_ADMIN: `mounted()` is false (with the reason in `error()`)
// where that is missing, and such a test skips. Test code.
#pragma once

#include <sys/mount.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

namespace testing_support {

class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::filesystem::path& at, const char* size = "size=512k") : at_(at) {
    if (mount("tmpfs", at.c_str(), "tmpfs", 0, size) == 0) {
      mounted_ = true;
    } else {
      error_ = std::strerror(errno);
    }
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }
  bool MakeReadOnly() { return mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
  bool MakeWritable() { return mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT, nullptr) == 0; }

  // Fills it with `file` until a write fails for lack of room.
  static void Fill(const std::filesystem::path& file) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return;
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), out) == block.size() && std::fflush(out) == 0) {
    }
    // The last bytes that fit: a block that did not fit whole may leave room for smaller writes.
    while (std::fputc('f', out) != EOF && std::fflush(out) == 0) {
    }
    std::fclose(out);
  }

  // Keeps the file system full while it lives: whatever room a program frees (a log it truncates) is
  // taken again at once by `file`, as a disk that other programs keep filling would be.
  class KeptFull {
   public:
    explicit KeptFull(std::filesystem::path file) : file_(std::move(file)) {
      Fill(file_);
      worker_ = std::thread([this] {
        FILE* out = std::fopen(file_.c_str(), "ab");
        if (!out) return;
        while (!stop_) {
          while (std::fputc('f', out) != EOF && std::fflush(out) == 0) {
          }
          std::clearerr(out);
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::fclose(out);
      });
    }
    ~KeptFull() { Release(); }
    // Stops filling and gives the room back.
    void Release() {
      stop_ = true;
      if (worker_.joinable()) worker_.join();
      std::error_code ec;
      std::filesystem::remove(file_, ec);
    }

   private:
    std::filesystem::path file_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
  };

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string error_;
};

}  // namespace testing_support
