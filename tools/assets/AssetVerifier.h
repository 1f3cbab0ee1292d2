// Checks a generated asset folder: every expected file is there with the documented size and format, the
// faces of a theme are all different, ink stays on the top face, sounds are real audio of sane length.
// Used by `mahjong-tool assets OUT_DIR --verify` (the build's test); collects every problem it finds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools::assets {

class AssetVerifier {
 public:
  explicit AssetVerifier(std::filesystem::path dir) : dir_(std::move(dir)) {}
  // Runs every check; returns the problems found (empty when all is well).
  std::vector<std::string> Run();

 private:
  void CheckTheme(const std::string& folder);
  void CheckIcons();
  void CheckSounds();
  void CheckFonts();
  void CheckManifest();
  void Fail(std::string problem) { problems_.push_back(std::move(problem)); }

  std::filesystem::path dir_;
  std::vector<std::string> problems_;
};

}  // namespace tools::assets
