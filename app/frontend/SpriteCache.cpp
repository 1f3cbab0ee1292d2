/*
 * Loads PNG files into textures on demand and derives smaller or layered copies by drawing them
 * into target textures. Loaded sprites sit in one map by name; derived copies sit in a second,
 * keyed by name and size, beside a count of the sizes made per name. Failures are stored as
 * entries with a null texture, so a missing file or a failed copy is not tried again while its
 * entry stays. Pointers to derived copies last only until that second map is emptied, which a
 * later request can trigger.
 */
#include "app/frontend/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log/Log.h"
#include "engine/platform/Paths.h"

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

SDL_Texture* SpriteCache::MakeTarget(int width, int height) {
  // At 769 entries all derived textures are destroyed, so a pointer from GetScaled or GetComposite
  // must not be held across later calls to them.
  if (scaled_.size() > 768) {
    // Boards change size between levels; old sizes are not coming back soon.
    for (auto& [k, s] : scaled_) {
      if (s.texture) SDL_DestroyTexture(s.texture);
    }
    scaled_.clear();
    // Without this, a sprite that had used up its sizes would get no new copies although its old
    // ones are gone.
    sizesMade_.clear();
  }
  return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
}

// Draws source over the whole target: the first layer replaces the pixels (alpha included), the next
// blends over them.
void SpriteCache::DrawInto(SDL_Texture* target, SDL_Texture* source, bool first) {
  // The caller may itself be drawing into a target, so the current one is put back at the end.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  if (first) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
  }
  SDL_SetTextureBlendMode(source, first ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // The source is a shared cached texture; a tint or fade left on it by earlier drawing would be
  // baked into the copy.
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_RenderCopy(renderer_, source, nullptr, nullptr);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

const SpriteTexture* SpriteCache::GetComposite(const std::string& sprite, const std::string& overlay,
                                               int width, int height) {
  const SpriteTexture* base = Get(sprite);
  const SpriteTexture* top = Get(overlay);
  if (!base || !top || width <= 0 || height <= 0) return nullptr;
  ScaledKey key{sprite + "|" + overlay, width, height};
  if (auto it = scaled_.find(key); it != scaled_.end()) return it->second.texture ? &it->second : nullptr;
  // The count belongs to the "sprite|overlay" name, apart from the base sprite's own. Four sizes
  // are made; the fifth raises it to 5 > 4 and is refused, while sizes already made are still
  // found above.
  if (++sizesMade_[key.sprite] > kSizesPerSprite) return nullptr;
  SpriteTexture entry;
  if (SDL_Texture* t = MakeTarget(width, height)) {
    DrawInto(t, base->texture, true);
    DrawInto(t, top->texture, false);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    entry = {t, width, height};
  }
  auto [it, inserted] = scaled_.emplace(std::move(key), entry);
  return it->second.texture ? &it->second : nullptr;
}

const SpriteTexture* SpriteCache::GetScaled(const std::string& sprite, int width, int height) {
  const SpriteTexture* base = Get(sprite);
  // Both sides must shrink: for a 100 x 100 sprite, a request for 50 x 100 returns the sprite
  // itself.
  if (!base || width <= 0 || height <= 0 || width >= base->width || height >= base->height) return base;
  ScaledKey key{sprite, width, height};
  if (auto it = scaled_.find(key); it != scaled_.end()) return it->second.texture ? &it->second : base;
  if (++sizesMade_[key.sprite] > kSizesPerSprite) return base;
  SpriteTexture entry;
  if (SDL_Texture* t = MakeTarget(width, height)) {
    DrawInto(t, base->texture, true);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    entry = {t, width, height};
  }
  auto [it, inserted] = scaled_.emplace(std::move(key), entry);
  return it->second.texture ? &it->second : base;
}

std::filesystem::path SpriteCache::FileFor(const std::string& sprite) const {
  // "file:///..." names a downloaded picture; only files of the data directory (the download cache) are
  // drawn that way.
  if (sprite.rfind("file:///", 0) == 0) {
    std::error_code ec;
    std::filesystem::path file = std::filesystem::weakly_canonical(sprite.substr(7), ec);
    std::filesystem::path data = std::filesystem::weakly_canonical(engine::Paths::DataDir(), ec);
    if (ec || file.parent_path() != data || !std::filesystem::is_regular_file(file, ec)) return {};
    return file;
  }
  std::filesystem::path rel(sprite);
  if (sprite.empty() || rel.is_absolute()) return {};
  for (auto& part : rel) {
    if (part == "..") return {};
  }
  if (!rel.has_extension()) rel += ".png";
  // The first root that holds the file wins, so earlier folders override later ones.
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
  // Entries here are not erased and std::map nodes do not move, so the returned pointer stays good
  // for the life of the cache.
  auto [it, inserted] = sprites_.emplace(sprite, entry);
  return it->second.texture ? &it->second : nullptr;
}

}  // namespace frontend
