#include "tools/assets/TileAssets.h"

#include <cstdio>
#include <future>
#include <vector>

#include "tools/assets/AssetPaths.h"
#include "tools/assets/ContactSheet.h"
#include "tools/assets/RasterLibrary.h"
#include "tools/assets/TileFaceTable.h"
#include "tools/assets/TileGeometry.h"
#include "tools/assets/TileGlyphs.h"
#include "tools/assets/TilePainter.h"

namespace tools::assets {
namespace {

struct ThemeResult {
  Canvas body;
  std::vector<Canvas> faces;
  std::string error;
};

// Paints and saves one theme; runs on its own thread (no font use in here).
ThemeResult PaintTheme(const TileTheme& theme, const TileGlyphs& glyphs,
                       const std::filesystem::path& outDir) {
  ThemeResult result;
  std::filesystem::path dir = outDir / theme.row.folder;
  result.body = PaintTileBody(theme);
  if (!result.body.SavePng(dir / kTileBodyName, result.error)) return result;
  for (size_t i = 0; i < kTileFaces.size(); ++i) {
    // Ink(i) relies on the glyphs having been loaded in kTileFaces order.
    result.faces.push_back(PaintTileFace(theme, kTileFaces[i], glyphs.Ink(i)));
    char name[24];
    std::snprintf(name, sizeof name, "%02zu.png", i);
    if (!result.faces.back().SavePng(dir / name, result.error)) return result;
  }
  // The return value is unused, so the caller learns of a failure through result.error.
  ThemePreview(result.body, result.faces)
      .SavePng(outDir / "previews" / (std::string(theme.row.folder) + ".png"), result.error);
  return result;
}

}  // namespace

bool WriteTileThemes(const std::filesystem::path& outDir, bool contactSheets, std::string& error) {
  std::vector<char32_t> codepoints;
  for (const TileFace& face : kTileFaces) codepoints.push_back(face.codepoint);
  TileGlyphs glyphs;
  // Two pixels of glyph per output pixel (FreeType coverage is exact) keep strokes crisp after the area
  // filter.
  if (!glyphs.Load(kTileFont, codepoints, kInkHeightPx * 2, error)) return false;
  raster::PrepareWriting();  // before the painting threads save their first PNG
  std::filesystem::create_directories(outDir / "previews");
  std::vector<std::future<ThemeResult>> painting;
  for (const TileTheme& theme : TileThemes()) {
    std::filesystem::create_directories(outDir / theme.row.folder);
    painting.push_back(
        std::async(std::launch::async, PaintTheme, std::cref(theme), std::cref(glyphs), outDir));
  }
  std::vector<ThemeResult> results;
  for (auto& future : painting) results.push_back(future.get());
  for (const ThemeResult& result : results) {
    if (!result.error.empty()) {
      error = result.error;
      return false;
    }
  }
  if (!contactSheets) return true;
  TextPainter text(kUiBoldFont);
  std::filesystem::create_directories(outDir / "contact");
  for (size_t t = 0; t < results.size(); ++t) {
    const TileTheme& theme = TileThemes()[t];
    Canvas sheet = TileContactSheet(theme, results[t].body, results[t].faces, text);
    if (!sheet.SavePng(outDir / "contact" / (std::string(theme.row.folder) + ".png"), error)) return false;
  }
  return true;
}

}  // namespace tools::assets
