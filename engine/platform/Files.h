// File helpers for saved data and the download cache. None of them throws: failures return false and
// write a warning line with the path and the reason. Writes are atomic (a reader sees the old file or
// the new one, never a half-written one). Any thread, but callers keep one writer per path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Files {
 public:
  static bool Exists(const std::filesystem::path& path);
  // True when the directory exists afterwards (made now or already there).
  static bool CreateDirectories(const std::filesystem::path& path);
  // The whole file into `out` (replaced). False for a missing file, a directory or anything else that is
  // no regular file (a FIFO or a device is opened without blocking and refused); `out` is then empty.
  static bool ReadAll(const std::filesystem::path& path, std::string& out);
  // Writes a temporary file beside the target, flushes it to disk, then renames it over the target.
  // The parent directory must exist. The temporary is ".<name>.tmp-<pid>-<n>"; a process killed during
  // the write leaves it behind.
  static bool WriteAllBytes(const std::filesystem::path& path, std::string_view bytes);
  // Removes the temporaries that writes of `path` left beside it (only that name's, only in its folder)
  // and returns how many. For a program's start, when no write of the path is under way.
  static int RemoveLeftTemporaries(const std::filesystem::path& path);
  // True when nothing is at the path afterwards (removed now, or was not there). A non-empty directory
  // is not removed.
  static bool Remove(const std::filesystem::path& path);
};

}  // namespace engine
