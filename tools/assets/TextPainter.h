// Draws labels onto a Canvas with an installed font (through the raster library). Owned by one contact-sheet
// run; closes its fonts when destroyed.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tools/assets/Canvas.h"
#include "tools/assets/RasterLibrary.h"

namespace tools::assets {

class TextPainter {
 public:
  explicit TextPainter(std::filesystem::path fontPath) : fontPath_(std::move(fontPath)) {}
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Draws `text` with its top-left (or top centre when `centred`) at (x, y); false when the font is missing.
  bool Draw(Canvas& canvas, const std::string& text, int size, Rgba colour, int x, int y,
            bool centred = false);

 private:
  const raster::Font* Font(int size);
  std::filesystem::path fontPath_;
  std::map<int, std::unique_ptr<raster::Font>> fonts_;
};

}  // namespace tools::assets
