// Synthesizes the sixteen sound effects and the music loop with sox (and lame for the two mp3 effects)
// into StreamingAssets/Sound/. Start() launches the programs; Finish() waits for them, so pictures can be
// painted meanwhile. One instance per assets run.
#pragma once

#include <filesystem>
#include <string>

#include "tools/assets/ProcessRunner.h"

namespace tools::assets {

class SoundAssets {
 public:
  explicit SoundAssets(std::filesystem::path outDir);
  // False with a clear message when sox or lame is missing or cannot start.
  bool Start(std::string& error);
  bool Finish(std::string& error);

 private:
  std::filesystem::path outDir_, soundDir_, workDir_;
  ProcessRunner runner_;
};

}  // namespace tools::assets
