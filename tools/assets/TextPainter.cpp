#include "tools/assets/TextPainter.h"

namespace tools::assets {

TextPainter::~TextPainter() = default;

const raster::Font* TextPainter::Font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second.get();
  std::string error;
  std::unique_ptr<raster::Font> font = raster::Font::Open(fontPath_, size, error);
  if (!font) return nullptr;
  return (fonts_[size] = std::move(font)).get();
}

bool TextPainter::Draw(Canvas& canvas, const std::string& text, int size, Rgba colour, int x, int y,
                       bool centred) {
  const raster::Font* font = Font(size);
  if (!font) return false;
  raster::Coverage ink;
  if (!font->RenderText(text, ink)) return false;
  Canvas label(ink.width, ink.height);
  for (int yy = 0; yy < ink.height; ++yy) {
    for (int xx = 0; xx < ink.width; ++xx) {
      float a = ink.At(xx, yy) / 255.0f * colour.a;
      label.At(xx, yy) = {colour.r * a, colour.g * a, colour.b * a, a};
    }
  }
  canvas.Draw(label, centred ? x - label.Width() / 2 : x, y);
  return true;
}

}  // namespace tools::assets
