#include "app/frontend/SpriteCache.h"

#include <SDL.h>

#include <SDL_image.h>
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/platform/Paths.h"

namespace frontend {

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::vector<std::filesystem::path> roots)
    : renderer_(renderer), roots_(std::move(roots)) {}

SpriteCache::~SpriteCache() {
  for (auto& [name, o] : sprites_) {
    if (o.sprite.texture) SDL_DestroyTexture(o.sprite.texture);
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
  if (!Entry(sprite) || !Entry(overlay) || width <= 0 || height <= 0) return nullptr;
  ScaledKey key{sprite + "|" + overlay, width, height};
  if (auto it = scaled_.find(key); it != scaled_.end()) return it->second.texture ? &it->second : nullptr;
  if (++sizesMade_[key.sprite] > kSizesPerSprite) return nullptr;
  const SpriteTexture* base = Get(sprite);
  const SpriteTexture* top = Get(overlay);
  if (!base || !top) return nullptr;
  SpriteTexture entry;
  if (SDL_Texture* t = MakeTarget(width, height)) {
    DrawInto(t, base->texture, true);
    DrawInto(t, top->texture, false);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    entry = {t, width, height};
  }
  // A board makes its copies from many full-size pictures at once: they go as soon as their copies stand.
  Trim(kKeptOriginals);
  auto [it, inserted] = scaled_.emplace(std::move(key), entry);
  return it->second.texture ? &it->second : nullptr;
}

const SpriteTexture* SpriteCache::GetScaled(const std::string& sprite, int width, int height) {
  const Original* o = Entry(sprite);
  if (!o || width <= 0 || height <= 0 || width >= o->sprite.width || height >= o->sprite.height)
    return Get(sprite);
  ScaledKey key{sprite, width, height};
  if (auto it = scaled_.find(key); it != scaled_.end()) return it->second.texture ? &it->second : Get(sprite);
  if (++sizesMade_[key.sprite] > kSizesPerSprite) return Get(sprite);
  const SpriteTexture* base = Get(sprite);
  if (!base) return nullptr;
  SpriteTexture entry;
  if (SDL_Texture* t = MakeTarget(width, height)) {
    DrawInto(t, base->texture, true);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    entry = {t, width, height};
  }
  Trim(kKeptOriginals);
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

SpriteCache::Original* SpriteCache::Entry(const std::string& sprite) {
  auto it = sprites_.find(sprite);
  if (it == sprites_.end()) {
    Original o;
    o.file = FileFor(sprite);
    o.missing = o.file.empty();
    if (o.missing) engine::Log::Debug("sprite '" + sprite + "' not found; drawing a plain shape");
    it = sprites_.emplace(sprite, std::move(o)).first;
    if (!it->second.missing && !Load(it->second)) it->second.missing = true;
  }
  return it->second.missing ? nullptr : &it->second;
}

bool SpriteCache::Load(Original& o) {
  o.used = ++asks_;
  if (o.sprite.texture) return true;
  SDL_Texture* t = IMG_LoadTexture(renderer_, o.file.c_str());
  if (!t) {
    engine::Log::Warning("sprite '" + o.file.string() + "' cannot be read: " + IMG_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_QueryTexture(t, nullptr, nullptr, &o.sprite.width, &o.sprite.height);
  o.sprite.texture = t;
  return true;
}

const SpriteTexture* SpriteCache::Find(const std::string& sprite) {
  Original* o = Entry(sprite);
  return o ? &o->sprite : nullptr;
}

const SpriteTexture* SpriteCache::Get(const std::string& sprite) {
  Original* o = Entry(sprite);
  if (!o || !Load(*o)) return nullptr;
  return &o->sprite;
}

size_t SpriteCache::loaded() const {
  size_t n = 0;
  for (const auto& [name, o] : sprites_) n += o.sprite.texture != nullptr;
  return n;
}

void SpriteCache::Trim(size_t keep) {
  std::vector<Original*> held;
  for (auto& [name, o] : sprites_) {
    if (o.sprite.texture) held.push_back(&o);
  }
  if (held.size() <= keep) return;
  std::sort(held.begin(), held.end(), [](const Original* a, const Original* b) { return a->used > b->used; });
  for (size_t i = keep; i < held.size(); ++i) {
    SDL_DestroyTexture(held[i]->sprite.texture);
    held[i]->sprite.texture = nullptr;
  }
}

}  // namespace frontend
