// Sprite textures by asset path ("mj01/03", "icons/star"), loaded from PNG files below the asset folders
// (generated assets first, then the packaged resources) on first use and kept; a "file:///" path names a
// downloaded picture in the data directory. A missing sprite is
// remembered (one log line) and the caller draws a plain shape instead. The pictures are drawn from
// copies made at their size on screen; a file's own full-size texture is kept only while it is drawn
// (the few last used stay), and is read again from its file when next needed. Owned by the Renderer, on
// its SDL_Renderer. Main thread only.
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

  // Null when no root holds the sprite or it cannot be read. The pointer and its texture hold until
  // EndFrame.
  const SpriteTexture* Get(const std::string& sprite);
  // The sprite's size (read once), without keeping its full-size texture: `texture` may be null. Null
  // when the sprite is missing.
  const SpriteTexture* Find(const std::string& sprite);
  // Lets go of the full-size textures not drawn lately beyond the few kept; at the end of a drawn frame.
  // (Making a copy also lets go of them, all but the ones it was made from.)
  void EndFrame() { Trim(kKeptOriginals); }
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
  // Full-size textures held now.
  size_t loaded() const;
  // Full-size textures kept past the end of a frame when not drawn in it.
  static constexpr size_t kKeptOriginals = 16;

 private:
  SDL_Renderer* renderer_;
  std::vector<std::filesystem::path> roots_;
  struct Original {
    SpriteTexture sprite;  // texture null: let go (or missing)
    std::filesystem::path file;
    bool missing = false;
    uint64_t used = 0;  // when it was last asked for (a count of asks)
  };
  std::map<std::string, Original> sprites_;
  uint64_t asks_ = 0;
  // Lets go of the full-size textures asked for least lately beyond `keep`.
  void Trim(size_t keep);
  // The entry of a sprite, its size read on first use; null when missing.
  Original* Entry(const std::string& sprite);
  // Its full-size texture, read again from its file when let go; false when it cannot be read.
  bool Load(Original& o);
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
