// A fresh folder under the system's temporary directory, removed with everything in it when the object
// goes; `path()` is empty when none could be made. Test code.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace testing_support {

class ScratchDir {
 public:
  // `prefix` names the folder ("mahjong-kill" gives mahjong-kill-XXXXXX).
  explicit ScratchDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
