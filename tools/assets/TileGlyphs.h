// The ink of the Mahjong Tiles glyphs with the glyph's own thin tile frame removed, rendered large so the
// face painter can colour it part by part and scale it down sharply. Made once per generator run.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools::assets {

// One connected stroke group of a glyph (a dot ring, a bamboo stick, a part of a character).
struct InkPart {
  int x0, y0, x1, y1;  // bounding box in the glyph's ink box, pixels, x1/y1 exclusive
  float cx, cy;        // centre of the box relative to the ink box of all faces, 0..1
  float width;         // box width relative to the ink box of all faces
};

struct GlyphInk {
  int width = 0, height = 0;  // the shared ink box of all faces
  std::vector<float> alpha;   // coverage 0..1, row-major
  std::vector<int> part;      // index into parts per pixel, -1 where there is no ink
  std::vector<InkPart> parts;
};

class TileGlyphs {
 public:
  // Renders every codepoint so that the shared ink box is about `inkHeightPx` tall. Returns false and
  // fills `error` when the font cannot be opened or a glyph is missing.
  bool Load(const std::filesystem::path& fontPath, const std::vector<char32_t>& codepoints, int inkHeightPx,
            std::string& error);
  const GlyphInk& Ink(size_t index) const { return glyphs_[index]; }

 private:
  std::vector<GlyphInk> glyphs_;
};

}  // namespace tools::assets
