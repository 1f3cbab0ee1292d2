// The tile themes the game offers, in the order the options list them (theme number = position + 1): the
// folder of generated images each one reads and its name. Shared, read-only, by the game and the asset
// generator (which paints one look per row); adding a theme is a row here and its look there.
#pragma once

#include <array>
#include <string_view>

struct TileThemeInfo {
  std::string_view folder;  // under the assets folder: faces "NN.png", the body, previews/<folder>.png
  std::string_view title;
};

class TileThemeTable {
 public:
  static constexpr std::array<TileThemeInfo, 3> kThemes{{
      {"mj01", "Classic ivory"},
      {"mj02", "Jade"},
      {"mj03", "High contrast"},
  }};
  static constexpr int kCount = static_cast<int>(kThemes.size());

  // The row of a theme number 1..kCount; null for any other number (a damaged or foreign record).
  static constexpr const TileThemeInfo* Find(int theme) {
    return theme >= 1 && theme <= kCount ? &kThemes[static_cast<size_t>(theme - 1)] : nullptr;
  }
};
