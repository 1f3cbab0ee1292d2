// Anti-aliased shape textures made once per pixel size: a white disc whose quadrants are the corners of
// rounded rectangles and the body of particles. Owned by the Renderer, on its SDL_Renderer. Main thread.
#pragma once

#include <cstddef>
#include <map>

struct SDL_Renderer;
struct SDL_Texture;

namespace frontend {

class ShapeCache {
 public:
  explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // A (2r x 2r) white disc with soft (coverage) edges; null if the texture cannot be made.
  SDL_Texture* Disc(int radiusPx);
  size_t size() const { return discs_.size(); }

 private:
  SDL_Renderer* renderer_;
  std::map<int, SDL_Texture*> discs_;
};

}  // namespace frontend
