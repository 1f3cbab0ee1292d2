#include "tools/assets/TileGlyphs.h"

#include <algorithm>
#include <deque>

#include "tools/assets/RasterLibrary.h"

namespace tools::assets {
namespace {

// Coverage of one glyph cropped to the frame's outer edge, with the frame cleared.
struct Raw {
  int width = 0, height = 0;
  std::vector<float> alpha;
  int inkX0, inkY0, inkX1, inkY1;  // bounding box of what is left
};

// Clears every stroke group connected to the border of the crop: that is the glyph's own tile frame.
void ClearFrame(Raw& raw) {
  std::vector<unsigned char> seen(raw.alpha.size(), 0);
  std::deque<int> queue;
  auto push = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= raw.width || y >= raw.height) return;
    int i = y * raw.width + x;
    if (seen[i] || raw.alpha[i] <= 0.0f) return;
    seen[i] = 1;
    queue.push_back(i);
  };
  // The crop has a one-pixel margin, so the frame starts within the outer few pixels.
  for (int m = 0; m < 4; ++m) {
    for (int x = 0; x < raw.width; ++x) push(x, m), push(x, raw.height - 1 - m);
    for (int y = 0; y < raw.height; ++y) push(m, y), push(raw.width - 1 - m, y);
  }
  while (!queue.empty()) {
    int i = queue.front();
    queue.pop_front();
    raw.alpha[i] = 0.0f;
    int x = i % raw.width, y = i / raw.width;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) push(x + dx, y + dy);
  }
  raw.inkX0 = raw.width, raw.inkY0 = raw.height, raw.inkX1 = 0, raw.inkY1 = 0;
  for (int y = 0; y < raw.height; ++y) {
    for (int x = 0; x < raw.width; ++x) {
      if (raw.alpha[y * raw.width + x] <= 0.0f) continue;
      raw.inkX0 = std::min(raw.inkX0, x), raw.inkX1 = std::max(raw.inkX1, x + 1);
      raw.inkY0 = std::min(raw.inkY0, y), raw.inkY1 = std::max(raw.inkY1, y + 1);
    }
  }
}

// Labels 8-connected stroke groups of the cropped ink.
void LabelParts(GlyphInk& ink) {
  ink.part.assign(ink.alpha.size(), -1);
  std::deque<int> queue;
  for (int start = 0; start < static_cast<int>(ink.alpha.size()); ++start) {
    if (ink.alpha[start] <= 0.0f || ink.part[start] >= 0) continue;
    int label = static_cast<int>(ink.parts.size());
    InkPart part{ink.width, ink.height, 0, 0, 0, 0, 0};
    ink.part[start] = label;
    queue.push_back(start);
    while (!queue.empty()) {
      int i = queue.front();
      queue.pop_front();
      int x = i % ink.width, y = i / ink.width;
      part.x0 = std::min(part.x0, x), part.x1 = std::max(part.x1, x + 1);
      part.y0 = std::min(part.y0, y), part.y1 = std::max(part.y1, y + 1);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= ink.width || ny >= ink.height) continue;
          int n = ny * ink.width + nx;
          if (ink.alpha[n] <= 0.0f || ink.part[n] >= 0) continue;
          ink.part[n] = label;
          queue.push_back(n);
        }
      }
    }
    part.cx = (part.x0 + part.x1) * 0.5f / ink.width;
    part.cy = (part.y0 + part.y1) * 0.5f / ink.height;
    part.width = static_cast<float>(part.x1 - part.x0) / ink.width;
    ink.parts.push_back(part);
  }
}

}  // namespace

bool TileGlyphs::Load(const std::filesystem::path& fontPath, const std::vector<char32_t>& codepoints,
                      int inkHeightPx, std::string& error) {
  glyphs_.clear();
  // The frame of these glyphs is about 0.72 em tall and the ink inside it about 0.6 em.
  int pointSize = static_cast<int>(inkHeightPx / 0.6f);
  std::string why;
  std::unique_ptr<raster::Font> font = raster::Font::Open(fontPath, pointSize, why);
  if (!font) {
    error = "cannot open the tile font " + fontPath.string() + ": " + why;
    return false;
  }
  std::vector<Raw> raws;
  for (char32_t cp : codepoints) {
    int minx, maxx, miny, maxy;
    if (!font->GlyphBox(cp, minx, maxx, miny, maxy)) {
      error = "the tile font has no glyph U+" + std::to_string(static_cast<unsigned>(cp));
      return false;
    }
    raster::Coverage rendered;
    if (!font->RenderGlyph(cp, rendered, why)) {
      error = "cannot render a tile glyph: " + why;
      return false;
    }
    // The glyph's box (its frame) in the rendered line: rows from the ascent, columns from the bearing.
    int top = font->Ascent() - maxy, left = minx;
    Raw raw;
    raw.width = maxx - minx + 2;
    raw.height = maxy - miny + 2;
    raw.alpha.assign(static_cast<size_t>(raw.width) * raw.height, 0.0f);
    for (int y = 0; y < raw.height; ++y) {
      int sy = top - 1 + y;
      if (sy < 0 || sy >= rendered.height) continue;
      for (int x = 0; x < raw.width; ++x) {
        int sx = left - 1 + x;
        if (sx < 0 || sx >= rendered.width) continue;
        raw.alpha[y * raw.width + x] = rendered.At(sx, sy) / 255.0f;
      }
    }
    ClearFrame(raw);
    if (raw.inkX1 <= raw.inkX0) {
      error = "tile glyph U+" + std::to_string(static_cast<unsigned>(cp)) + " has no ink inside its frame";
      return false;
    }
    raws.push_back(std::move(raw));
  }
  font.reset();

  // One ink box for all faces keeps the layout of every face where the font put it.
  int x0 = raws[0].inkX0, y0 = raws[0].inkY0, x1 = raws[0].inkX1, y1 = raws[0].inkY1;
  for (const Raw& raw : raws) {
    x0 = std::min(x0, raw.inkX0), y0 = std::min(y0, raw.inkY0);
    x1 = std::max(x1, raw.inkX1), y1 = std::max(y1, raw.inkY1);
  }
  for (const Raw& raw : raws) {
    GlyphInk ink;
    ink.width = x1 - x0;
    ink.height = y1 - y0;
    ink.alpha.resize(static_cast<size_t>(ink.width) * ink.height);
    for (int y = 0; y < ink.height; ++y)
      for (int x = 0; x < ink.width; ++x)
        ink.alpha[y * ink.width + x] = raw.alpha[(y + y0) * raw.width + x + x0];
    LabelParts(ink);
    glyphs_.push_back(std::move(ink));
  }
  return true;
}

}  // namespace tools::assets
