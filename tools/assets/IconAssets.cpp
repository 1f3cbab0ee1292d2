/*
 * Saves each painted icon under its own name, then the optional sheet made from the same canvases,
 * stopping at the first failed save.
 */
#include "tools/assets/IconAssets.h"

#include "tools/assets/AssetPaths.h"
#include "tools/assets/ContactSheet.h"
#include "tools/assets/IconPainter.h"

namespace tools::assets {

bool WriteIcons(const std::filesystem::path& outDir, bool contactSheet, std::string& error) {
  std::filesystem::create_directories(outDir / "icons");
  auto icons = PaintIcons();
  for (const auto& [name, icon] : icons)
    if (!icon.SavePng(outDir / "icons" / (name + ".png"), error)) return false;
  if (contactSheet) {
    // The font is needed only here, as the icons carry no text.
    TextPainter text(kUiBoldFont);
    std::filesystem::create_directories(outDir / "contact");
    if (!IconContactSheet(icons, text).SavePng(outDir / "contact" / "icons.png", error)) return false;
  }
  return true;
}

}  // namespace tools::assets
