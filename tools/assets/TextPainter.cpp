/*
 * Renders text in white, then uses its alpha as coverage to tint a temporary Canvas that is drawn
 * onto the target. Fonts are opened on first use and cached by size until destruction.
 */
#include "tools/assets/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace tools::assets {

TextPainter::~TextPainter() {
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextPainter::Font(int size) {
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  TTF_Font* font = TTF_OpenFont(fontPath_.string().c_str(), size);
  // A failed open is not cached, so a later call tries again.
  if (font) fonts_[size] = font;
  return font;
}

bool TextPainter::Draw(Canvas& canvas, const std::string& text, int size, Rgba colour, int x, int y,
                       bool centred) {
  TTF_Font* font = Font(size);
  if (!font) return false;
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return false;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return false;
  Canvas label(surface->w, surface->h);
  const auto* pixels = static_cast<const unsigned char*>(surface->pixels);
  for (int yy = 0; yy < surface->h; ++yy) {
    for (int xx = 0; xx < surface->w; ++xx) {
      // Rows advance by pitch, which can exceed w * 4; byte 3 of each RGBA32 pixel is alpha.
      float a = pixels[yy * surface->pitch + xx * 4 + 3] / 255.0f * colour.a;
      // Colour is stored premultiplied: red 0.8 at a = 0.5 becomes 0.4.
      label.At(xx, yy) = {colour.r * a, colour.g * a, colour.b * a, a};
    }
  }
  SDL_FreeSurface(surface);
  canvas.Draw(label, centred ? x - label.Width() / 2 : x, y);
  return true;
}

}  // namespace tools::assets
