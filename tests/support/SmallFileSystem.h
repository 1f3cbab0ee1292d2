// A small file system of its own (tmpfs) mounted on a folder, unmounted at the end; for tests of a full or
// read-only disk. Mounting needs root's CAP_SYS_ADMIN: `mounted()` is false (with the reason in `error()`)
// where that is missing, and such a test skips. Test code.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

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

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
  std::string error_;
};

}  // namespace testing_support
