/*
 * Computes disc textures on the CPU, one per clamped radius, uploads them and keeps them until the
 * cache is destroyed.
 */
#include "app/frontend/ShapeCache.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace frontend {

ShapeCache::~ShapeCache() {
  for (auto& [r, t] : discs_) SDL_DestroyTexture(t);
}

SDL_Texture* ShapeCache::Disc(int radiusPx) {
  // Clamping before the lookup lets radii 0 and 1 share one entry and limits textures to 2048 x
  // 2048.
  radiusPx = std::clamp(radiusPx, 1, 1024);
  if (auto it = discs_.find(radiusPx); it != discs_.end()) return it->second;
  const int size = radiusPx * 2;
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  // Coverage by 4 x 4 supersampling of each pixel against the circle.
  const float r = static_cast<float>(radiusPx);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int inside = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          float px = x + (sx + 0.5f) / 4 - r, py = y + (sy + 0.5f) / 4 - r;
          inside += px * px + py * py <= r * r;
        }
      }
      // With 8 of 16 samples inside, alpha is 8 * 255 / 16 = 127. The colour stays white even at
      // alpha 0, so linear filtering brings in no dark edge.
      uint32_t a = static_cast<uint32_t>(inside * 255 / 16);
      pixels[static_cast<size_t>(y) * size + x] = (a << 24) | 0xFFFFFFu;
    }
  }
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
  if (t) {
    SDL_UpdateTexture(t, nullptr, pixels.data(), size * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  // A failed creation is stored as null, so that radius is not tried again.
  discs_[radiusPx] = t;
  return t;
}

}  // namespace frontend
