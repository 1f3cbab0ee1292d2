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
