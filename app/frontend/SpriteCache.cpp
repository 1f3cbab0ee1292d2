#include "app/frontend/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/Log.h"

namespace frontend {

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::vector<std::filesystem::path> roots)
    : renderer_(renderer), roots_(std::move(roots)) {}

SpriteCache::~SpriteCache() {
  for (auto& [name, s] : sprites_) {
    if (s.texture) SDL_DestroyTexture(s.texture);
  }
  for (auto& [key, s] : scaled_) {
    if (s.texture) SDL_DestroyTexture(s.texture);
  }
}

const SpriteTexture* SpriteCache::GetScaled(const std::string& sprite, int width, int height) {
  const SpriteTexture* base = Get(sprite);
  if (!base || width <= 0 || height <= 0 || width >= base->width || height >= base->height) return base;
  ScaledKey key{sprite, width, height};
  if (auto it = scaled_.find(key); it != scaled_.end()) return it->second.texture ? &it->second : base;
  if (scaled_.size() > 768) {
    // Boards change size between levels; old sizes are not coming back soon.
    for (auto& [k, s] : scaled_) {
      if (s.texture) SDL_DestroyTexture(s.texture);
    }
    scaled_.clear();
  }
  SpriteTexture entry;
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (t) {
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, t);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(base->texture, SDL_BLENDMODE_NONE);  // copy the pixels, alpha included
    SDL_SetTextureColorMod(base->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(base->texture, 255);
    SDL_RenderCopy(renderer_, base->texture, nullptr, nullptr);
    SDL_SetTextureBlendMode(base->texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    entry = {t, width, height};
  }
  auto [it, inserted] = scaled_.emplace(std::move(key), entry);
  return it->second.texture ? &it->second : base;
}

std::filesystem::path SpriteCache::FileFor(const std::string& sprite) const {
  std::filesystem::path rel(sprite);
  if (sprite.empty() || rel.is_absolute()) return {};
  for (auto& part : rel) {
    if (part == "..") return {};
  }
  if (!rel.has_extension()) rel += ".png";
  for (auto& root : roots_) {
    std::error_code ec;
    auto file = root / rel;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return {};
}

const SpriteTexture* SpriteCache::Get(const std::string& sprite) {
  if (auto it = sprites_.find(sprite); it != sprites_.end())
    return it->second.texture ? &it->second : nullptr;
  SpriteTexture entry;
  auto file = FileFor(sprite);
  if (file.empty()) {
    engine::Log::Debug("sprite '" + sprite + "' not found; drawing a plain shape");
  } else if (SDL_Texture* t = IMG_LoadTexture(renderer_, file.c_str())) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_QueryTexture(t, nullptr, nullptr, &entry.width, &entry.height);
    entry.texture = t;
  } else {
    engine::Log::Warning("sprite '" + file.string() + "' cannot be read: " + IMG_GetError());
  }
  auto [it, inserted] = sprites_.emplace(sprite, entry);
  return it->second.texture ? &it->second : nullptr;
}

}  // namespace frontend
