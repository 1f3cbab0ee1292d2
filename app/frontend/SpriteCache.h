// Sprite textures by asset path ("mj01/03", "icons/star"), loaded from PNG files below the asset folders
// (generated assets first, then the packaged resources) on first use and kept; a "file:///" path names a
// downloaded picture in the data directory. A missing sprite is
// remembered (one log line) and the caller draws a plain shape instead. Owned by the Renderer, on its
// SDL_Renderer. Main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace frontend {

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
};

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, std::vector<std::filesystem::path> roots);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Null when no root holds the sprite or it cannot be read.
  const SpriteTexture* Get(const std::string& sprite);
  // The sprite already scaled down to width x height pixels (made once, kept): drawing it is then a
  // plain copy, which the software renderer does several times faster than a scaled one. The sprite
  // itself when no smaller copy is needed or one cannot be made.
  const SpriteTexture* GetScaled(const std::string& sprite, int width, int height);
  // `overlay` drawn over `sprite`, both at width x height pixels, as one texture (made once, kept). Null
  // when either sprite is missing or the texture cannot be made.
  const SpriteTexture* GetComposite(const std::string& sprite, const std::string& overlay, int width,
                                    int height);
  // The file a sprite path names below the roots; empty when none exists or the path is unsafe.
  std::filesystem::path FileFor(const std::string& sprite) const;
  size_t size() const { return sprites_.size(); }

 private:
  SDL_Renderer* renderer_;
  std::vector<std::filesystem::path> roots_;
  std::map<std::string, SpriteTexture> sprites_;  // texture null: known missing
  struct ScaledKey {
    std::string sprite;
    int width, height;
    bool operator<(const ScaledKey& o) const {
      return sprite != o.sprite ? sprite < o.sprite : width != o.width ? width < o.width : height < o.height;
    }
  };
  std::map<ScaledKey, SpriteTexture> scaled_;  // composites use the key "sprite|overlay"
  // Sizes made per sprite: one that changes size every frame (a pulse) stops getting copies and is drawn
  // scaled, instead of making a new copy each frame.
  std::map<std::string, int> sizesMade_;
  static constexpr int kSizesPerSprite = 4;
  SDL_Texture* MakeTarget(int width, int height);
  void DrawInto(SDL_Texture* target, SDL_Texture* source, bool first);
};

}  // namespace frontend
