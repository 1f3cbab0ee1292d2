// The face images of each tile theme: every image of the theme's folder (TileThemeTable: "mj01"...) except
// the tile body "g_bg_medium", in file-name order, as sprite paths ("mj01/07"). Listed once per theme and
// kept; tiles ask for them every time a board is built. Main thread.
#pragma once

#include <string>
#include <vector>

class ThemeFaces {
 public:
  static constexpr const char* kBody = "g_bg_medium";

  // Empty for a theme number outside the theme table or a folder without images (logged once).
  static const std::vector<std::string>& Faces(int theme);
  static std::string Folder(int theme);  // the table's folder ("mj01"); empty for other numbers
  static std::string Body(int theme);    // the body sprite of the theme ("mj01/g_bg_medium")
  static void ClearCache();
};
