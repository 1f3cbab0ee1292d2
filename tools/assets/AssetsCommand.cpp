// `mahjong-tool assets OUT_DIR [--contact] [--verify]`: generates the tile themes, icons, sounds and font
// list the game loads; run by the build after mahjong-tool is linked.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "tools/ToolCommand.h"
#include "tools/assets/AssetManifest.h"
#include "tools/assets/AssetPaths.h"
#include "tools/assets/AssetVerifier.h"
#include "tools/assets/IconAssets.h"
#include "tools/assets/PromoAssets.h"
#include "tools/assets/RasterLibrary.h"
#include "tools/assets/SoundAssets.h"
#include "tools/assets/TileAssets.h"
#include "tools/assets/TileTheme.h"

namespace tools::assets {
namespace {

// The theme folders in the usage come from the theme table: "mj01..mj03".
std::string Usage() {
  const auto& themes = TileThemeTable::kThemes;
  return "usage: mahjong-tool assets OUT_DIR [--contact] [--verify | --check]\n"
         "  Generates tile themes (" +
         std::string(themes.front().folder) + ".." + std::string(themes.back().folder) +
         "), icons/, previews/, StreamingAssets/Sound/, fonts.txt and\n"
         "  manifest.txt under OUT_DIR.\n"
         "  --contact  also write contact sheets to OUT_DIR/contact/ (one per theme, one of the icons)\n"
         "  --verify   check the result afterwards, and that a second run gives the same bytes\n"
         "  --check    only check what is in OUT_DIR now, generate nothing\n";
}

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Removes what an earlier run wrote, so a face or sound that is no longer made does not linger. Only our
// own folders and file types are touched.
void RemoveOldOutput(const std::filesystem::path& outDir) {
  // Each folder is paired with the extensions that may be deleted from it. Subfolders are not
  // entered, and other files stay.
  std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> owned = {
      {outDir / "icons", {".png"}},
      {outDir / "previews", {".png"}},
      {outDir / "contact", {".png"}},
      {outDir / kSoundDir, {".wav", ".mp3", ".ogg"}},
  };
  for (const char* promo : {"pic", "icon"}) owned.push_back({outDir / "selfad" / promo, {".png"}});
  for (const TileTheme& theme : TileThemes()) owned.push_back({outDir / theme.row.folder, {".png"}});
  for (const auto& [dir, extensions] : owned) {
    // The error code keeps a missing folder, as on a first run, from throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      for (const std::string& ext : extensions)
        if (entry.is_regular_file() && entry.path().extension() == ext)
          std::filesystem::remove(entry.path(), ec);
    }
  }
  // The manifest goes too, so a run that fails halfway does not leave one describing the old
  // files.
  std::error_code ec;
  std::filesystem::remove(outDir / kManifestName, ec);
  std::filesystem::remove(outDir / kFontsName, ec);
}

bool WriteFontList(const std::filesystem::path& outDir, std::string& error) {
  // These three fonts are required and are checked before the list is opened, so a missing one
  // leaves no partial list.
  for (const auto& font : {kUiFont, kUiBoldFont, kTileFont}) {
    if (!std::filesystem::exists(font)) {
      error = "font " + font.string() + " is not installed (Debian: fonts-dejavu-core, fonts-noto-core)";
      return false;
    }
  }
  std::ofstream out(outDir / kFontsName);
  out << "# Fonts the front-end uses (role=path)\n"
      << "ui=" << kUiFont.string() << "\n"
      << "ui_bold=" << kUiBoldFont.string() << "\n"
      << "tiles=" << kTileFont.string() << "\n";
  // The emoji font is optional: without it the list just has no emoji line.
  if (std::filesystem::exists(kEmojiFont)) out << "emoji=" << kEmojiFont.string() << "\n";
  if (!out) error = "cannot write " + (outDir / kFontsName).string();
  return static_cast<bool>(out);
}

// Runs the steps in a fixed order and stops at the first that fails, with `error` saying why. The
// folder is created if needed and then cleared of old output.
bool Generate(const std::filesystem::path& outDir, bool contact, std::string& error) {
  auto start = Clock::now();
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    error = "cannot create " + outDir.string() + ": " + ec.message();
    return false;
  }
  // Must come before anything is written, as it would delete new files just as readily as old
  // ones.
  RemoveOldOutput(outDir);
  // Done early so that a missing font is reported before any painting starts.
  if (!WriteFontList(outDir, error)) return false;
  // The sound programs run while the pictures are painted.
  SoundAssets sounds(outDir);
  // Only starts the sound work; Finish below completes it, and has to succeed before the manifest
  // is built.
  if (!sounds.Start(error)) return false;
  auto tilesStart = Clock::now();
  if (!WriteTileThemes(outDir, contact, error)) return false;
  long long tilesMs = MsSince(tilesStart);
  auto iconsStart = Clock::now();
  if (!WriteIcons(outDir, contact, error)) return false;
  // The sample cross-promotion catalogue's pictures, served by the local maker's server.
  if (!WritePromoAssets(engine::Paths::ResourcesDir() / "Services" / "selfad" / "catalogue.json", outDir,
                        error))
    return false;
  long long iconsMs = MsSince(iconsStart);
  auto soundsStart = Clock::now();
  if (!sounds.Finish(error)) return false;
  // Counts only the time spent in Finish after the pictures were done, not the full length of the
  // sound work.
  long long soundsMs = MsSince(soundsStart);
  // Comes last because it hashes the files as they are on disk; anything written later would not
  // match.
  if (!WriteManifest(outDir, error)) return false;
  std::printf("assets: wrote %s in %lld ms (tiles %lld ms, icons %lld ms, then sounds %lld ms more)\n",
              outDir.string().c_str(), MsSince(start), tilesMs, iconsMs, soundsMs);
  return true;
}

// Prints the problems one by one to stderr and leaves only their number in `error`, so three
// problems give "3 check(s) failed". An empty list is a success.
bool Report(const std::filesystem::path& outDir, const std::vector<std::string>& problems,
            std::string& error) {
  for (const std::string& problem : problems)
    std::fprintf(stderr, "assets: check failed: %s\n", problem.c_str());
  if (!problems.empty()) {
    error = std::to_string(problems.size()) + " check(s) failed";
    return false;
  }
  std::printf("assets: all checks passed for %s\n", outDir.string().c_str());
  return true;
}

// Checks the folder, then generates everything once more next to it and compares the two
// manifests. A failed second run returns its own error at once, and the problems found so far are
// not printed.
bool Verify(const std::filesystem::path& outDir, bool contact, std::string& error) {
  std::vector<std::string> problems = AssetVerifier(outDir).Run();
  // A second run into a sibling folder must give the same bytes.
  std::filesystem::path again = outDir;
  // += extends the last path component where / would add a new one: "build/assets" becomes
  // "build/assets.again", outside the folder being checked.
  again += ".again";
  std::error_code ec;
  // Clears what an interrupted run may have left, since Generate removes only the file types it
  // knows and a stray file would change the manifest.
  std::filesystem::remove_all(again, ec);
  // The same contact flag is passed on; otherwise one folder would have contact sheets and the
  // other not, and the comparison would fail.
  if (!Generate(again, contact, error)) return false;
  std::string first = BuildManifest(outDir), second = BuildManifest(again);
  // Both manifests are already in memory, so the copy can go before the result is reported.
  std::filesystem::remove_all(again, ec);
  if (first != second) problems.push_back("a second run wrote different bytes");
  return Report(outDir, problems, error);
}

int RunAssets(const std::vector<std::string>& args) {
  std::filesystem::path outDir;
  bool contact = false, verify = false, checkOnly = false;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::printf("%s", Usage().c_str());
      return 0;
    } else if (arg == "--contact") {
      contact = true;
    } else if (arg == "--verify") {
      verify = true;
    } else if (arg == "--check") {
      checkOnly = true;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "assets: unknown option %s\n%s", arg.c_str(), Usage().c_str());
      return 2;
    } else if (!outDir.empty()) {
      std::fprintf(stderr, "assets: only one OUT_DIR, got %s and %s\n", outDir.string().c_str(), arg.c_str());
      return 2;
    } else {
      outDir = arg;
    }
  }
  if (outDir.empty()) {
    std::fprintf(stderr, "assets: OUT_DIR missing\n%s", Usage().c_str());
    return 2;
  }
  // No window is ever opened: everything is drawn into memory and saved.
  std::string error;
  if (!raster::Start(error)) {
    std::fprintf(stderr, "assets: cannot start SDL: %s\n", error.c_str());
    return 1;
  }
  bool ok = checkOnly ? Report(outDir, AssetVerifier(outDir).Run(), error)
                      : Generate(outDir, contact, error) && (!verify || Verify(outDir, contact, error));
  raster::Stop();
  if (!ok) {
    std::fprintf(stderr, "assets: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Constructing this static object adds the command to the registry before main dispatches.
const ToolCommand::Registrar kRegistrar("assets", "generate tile themes, icons and sounds into OUT_DIR",
                                        RunAssets);

}  // namespace
}  // namespace tools::assets
