#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void LogFailure(const char* what, const fs::path& path, const std::string& reason) {
  Log::Warning(std::string(what) + " failed: " + path.string() + ": " + reason);
}

std::string ErrnoText(int err) {
  return std::error_code(err, std::generic_category()).message();
}

// write() may take fewer bytes than asked, so this goes on from where it stopped until nothing is
// left. On false, errno still holds the cause.
bool WriteFully(int fd, std::string_view bytes) {
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

// Makes the rename itself durable; a failure here is not worth failing the write for.
void SyncDirectory(const fs::path& dir) {
  // A bare file name has an empty parent path, which stands for the current directory.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Hidden, beside the target (so rename stays on one file system), and short enough for any target name.
std::string TemporaryPrefix(const fs::path& path) {
  const std::string name = path.filename().string().substr(0, 200);
  return "." + name + ".tmp-";
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  // An error while looking, such as a directory that may not be searched, counts as not existing
  // and is not logged.
  return fs::exists(path, ec);
}

bool Files::CreateDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // The return value of create_directories is no use here: it is also false when the directory was
  // already there.
  if (!ec && fs::is_directory(path, ec)) return true;
  LogFailure("create directories", path, ec ? ec.message() : "not a directory");
  return false;
}

bool Files::ReadAll(const fs::path& path, std::string& out) {
  out.clear();
  // Without blocking: opening a FIFO (or a device) for reading may wait for ever for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    LogFailure("read", path, ErrnoText(errno));
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int err = errno;
    ::close(fd);
    LogFailure("read", path, ErrnoText(err));
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    LogFailure("read", path, S_ISDIR(info.st_mode) ? "is a directory" : "is not a regular file");
    return false;
  }
  if (info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      out.clear();
      LogFailure("read", path, ErrnoText(err));
      return false;
    }
    if (got == 0) break;
    out.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return true;
}

bool Files::WriteAllBytes(const fs::path& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  if (path.filename().empty()) {
    LogFailure("write", path, "no file name");
    return false;
  }
  fs::path temp = path.parent_path() / (TemporaryPrefix(path) + std::to_string(::getpid()) + "-" +
                                        std::to_string(counter.fetch_add(1)));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogFailure("write", path, ErrnoText(errno));
    return false;
  }
  bool ok = WriteFully(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    LogFailure("write", path, ErrnoText(err));
    return false;
  }
  SyncDirectory(path.parent_path());
  return true;
}

int Files::RemoveLeftTemporaries(const fs::path& path) {
  if (path.filename().empty()) return 0;
  const std::string prefix = TemporaryPrefix(path);
  const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    // Exactly "<pid>-<n>" after the prefix, and a plain file: nothing else is ours to remove.
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) ||
        !AllDigits(rest.substr(dash + 1))) {
      continue;
    }
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    if (::unlink(it->path().c_str()) == 0) {
      ++removed;
    } else {
      LogFailure("remove", it->path(), ErrnoText(errno));
    }
  }
  return removed;
}

bool Files::Remove(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (!ec) return true;
  LogFailure("remove", path, ec.message());
  return false;
}

}  // namespace engine
