#include "tools/assets/AssetVerifier.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "tools/assets/AssetManifest.h"
#include "tools/assets/AssetPaths.h"
#include "tools/assets/IconPainter.h"
#include "tools/assets/RasterLibrary.h"
#include "tools/assets/TileFaceTable.h"
#include "tools/assets/TileGeometry.h"
#include "tools/assets/TileTheme.h"

namespace tools::assets {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Pixels are stored row by row, four bytes each with alpha last; x and y must lie inside the
  // image, as nothing checks them here.
  unsigned char Alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

bool LoadImage(const std::filesystem::path& path, Image& image) {
  return raster::ReadPicture(path, image.rgba, image.width, image.height);
}

// A file that cannot be opened gives an empty string, which the callers treat as missing.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The caller must make sure that four bytes exist from `at`. The casts to unsigned char stop bytes
// above 0x7f from being sign-extended.
std::uint32_t Le32(const std::string& bytes, size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
}

// Duration of a PCM WAV file in seconds, or a negative value when it is not one.
double WavSeconds(const std::string& bytes) {
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return -1;
  std::uint32_t byteRate = 0;
  // The first chunk follows the 12-byte RIFF header; each chunk starts with a 4-byte id and a
  // 4-byte size.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    std::uint32_t size = Le32(bytes, at + 4);
    // The byte rate lies 8 bytes into the chunk's body, hence 16 from its start.
    if (id == "fmt " && at + 20 <= bytes.size()) byteRate = Le32(bytes, at + 16);
    // The format chunk must come before the data, or the rate is still 0 and the result is -1. A
    // data size larger than what is left of the file is refused too. For example, 22050 bytes at
    // 44100 bytes per second last 0.5 s.
    if (id == "data")
      return byteRate && size <= bytes.size() - at - 8 ? static_cast<double>(size) / byteRate : -1;
    at += 8 + size + (size & 1);
  }
  return -1;
}

}  // namespace

std::vector<std::string> AssetVerifier::Run() {
  // Cleared so that a second Run does not repeat the earlier findings.
  problems_.clear();
  for (const TileTheme& theme : TileThemes()) CheckTheme(std::string(theme.row.folder));
  CheckIcons();
  CheckSounds();
  CheckFonts();
  CheckManifest();
  return problems_;
}

void AssetVerifier::CheckTheme(const std::string& folder) {
  std::filesystem::path dir = dir_ / folder;
  Image body;
  // Without a body the rest of the theme is not examined, so a missing folder gives one message
  // and the directory listing below is not reached.
  if (!LoadImage(dir / kTileBodyName, body)) return Fail(folder + ": no readable " + kTileBodyName);
  // The alpha samples are read only once the size is known to be right, since their coordinates
  // assume it.
  if (body.width != kTileWidthPx || body.height != kTileHeightPx)
    Fail(folder + ": body is " + std::to_string(body.width) + "x" + std::to_string(body.height));
  else if (body.Alpha(kFaceLeftPx + kFaceWidthPx / 2, kFaceHeightPx / 2) != 255 || body.Alpha(1, 1) != 0 ||
           body.Alpha(kTileWidthPx - 2, kTileHeightPx - 2) != 0)
    Fail(folder + ": body is not opaque on its face and clear beside its edge");

  // The game lists the folder's images in name order, skipping the body.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".png" && entry.path().filename() != kTileBodyName)
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // The count has to match the face table and also reach 36, so a shortened table would not pass
  // unnoticed.
  if (names.size() < 36 || names.size() != kTileFaces.size())
    Fail(folder + ": " + std::to_string(names.size()) + " faces, expected " +
         std::to_string(kTileFaces.size()));
  std::map<std::string, std::string> seen;  // pixels -> first face with them
  for (size_t i = 0; i < names.size(); ++i) {
    // Names are zero-padded so that text order equals number order: index 7 must be "07.png". If
    // "05.png" is missing, index 5 holds "06.png" and the later faces are reported as well.
    std::string expected = (i < 10 ? "0" : "") + std::to_string(i) + ".png";
    if (names[i] != expected) Fail(folder + ": face " + std::to_string(i) + " is named " + names[i]);
    Image face;
    if (!LoadImage(dir / names[i], face)) {
      Fail(folder + "/" + names[i] + ": not a readable PNG");
      continue;
    }
    if (face.width != kTileWidthPx || face.height != kTileHeightPx) {
      Fail(folder + "/" + names[i] + ": size differs from the body");
      continue;
    }
    int ink = 0, outside = 0;
    for (int y = 0; y < face.height; ++y)
      for (int x = 0; x < face.width; ++x) {
        // Even the faintest alpha counts, so a soft edge that spills over the top face is caught.
        if (!face.Alpha(x, y)) continue;
        bool onFace = x >= kFaceLeftPx && y >= kFaceTopPx && x < kFaceLeftPx + kFaceWidthPx &&
                      y < kFaceTopPx + kFaceHeightPx;
        (onFace ? ink : outside)++;
      }
    if (ink < 300) Fail(folder + "/" + names[i] + ": almost no ink");
    if (outside) Fail(folder + "/" + names[i] + ": ink outside the top face");
    // The raw pixels are the key, so only exact copies match. Sizes were checked above, so equal
    // bytes do mean equal pictures.
    std::string pixels(face.rgba.begin(), face.rgba.end());
    auto [it, fresh] = seen.emplace(std::move(pixels), names[i]);
    if (!fresh) Fail(folder + "/" + names[i] + ": same picture as " + it->second);
  }
  Image preview;
  if (!LoadImage(dir_ / "previews" / (folder + ".png"), preview)) Fail("previews/" + folder + ".png missing");
}

void AssetVerifier::CheckIcons() {
  // The icons are painted again just to learn which names to expect; the painted pixels are not
  // compared with the files.
  for (const auto& [name, canvas] : PaintIcons()) {
    Image icon;
    std::string rel = "icons/" + name + ".png";
    if (!LoadImage(dir_ / rel, icon)) {
      Fail(rel + ": missing or unreadable");
      continue;
    }
    if (icon.width != kIconSizePx || icon.height != kIconSizePx) {
      Fail(rel + ": not " + std::to_string(kIconSizePx) + " px square");
      continue;
    }
    int opaque = 0;
    // Starts at the first alpha byte and steps a whole pixel at a time, counting the nearly opaque
    // ones.
    for (size_t i = 3; i < icon.rgba.size(); i += 4) opaque += icon.rgba[i] > 200;
    if (opaque < 500 || icon.Alpha(0, 0) != 0 || icon.Alpha(kIconSizePx - 1, kIconSizePx - 1) != 0)
      Fail(rel + ": not a shape on a clear background");
  }
}

void AssetVerifier::CheckSounds() {
  std::filesystem::path dir = dir_ / kSoundDir;
  for (const char* name : kEffectFiles) {
    std::string bytes = ReadFile(dir / name);
    std::string rel = std::string(kSoundDir) + "/" + name;
    if (bytes.empty()) {
      Fail(rel + ": missing or empty");
      continue;
    }
    if (std::filesystem::path(name).extension() == ".wav") {
      double seconds = WavSeconds(bytes);
      // The -1 for a file that is not a usable WAV falls below the lower bound, so one test covers
      // both cases.
      if (seconds < 0.03 || seconds > 3.0) Fail(rel + ": not a PCM WAV of 0.03 to 3 s");
    } else {
      // An MP3 starts either with an ID3 tag or directly with a frame, whose first eleven bits are
      // all set: 0xFF, then a byte such as 0xFB whose top three bits are set.
      bool id3 = bytes.compare(0, 3, "ID3") == 0;
      bool sync = bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
                  (static_cast<unsigned char>(bytes[1]) & 0xE0) == 0xE0;
      if (!(id3 || sync) || bytes.size() < 1000) Fail(rel + ": not an MP3 stream");
    }
  }
  std::string music = ReadFile(dir / kMusicName);
  if (music.size() < 20000 || music.compare(0, 4, "OggS") != 0)
    Fail(std::string(kSoundDir) + "/" + kMusicName + ": missing or not an Ogg stream");
}

void AssetVerifier::CheckFonts() {
  std::ifstream in(dir_ / kFontsName);
  std::string line;
  int fonts = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    if (eq == std::string::npos || !std::filesystem::exists(line.substr(eq + 1)))
      Fail(std::string(kFontsName) + ": bad line '" + line + "'");
    // Bad lines count as well, so a list holding only bad lines is not also called empty.
    ++fonts;
  }
  if (fonts == 0) Fail(std::string(kFontsName) + ": missing or empty");
}

void AssetVerifier::CheckManifest() {
  // Comparing the whole text catches files that were changed, added or removed since the manifest
  // was written.
  if (ReadFile(dir_ / kManifestName) != BuildManifest(dir_))
    Fail(std::string(kManifestName) + " does not match the files");
}

}  // namespace tools::assets
