// Writes what a renderer's current target holds as a PNG (SDL_RenderReadPixels, then IMG_SavePNG),
// making the folder when needed. Exact with the software renderer, before or after present.
// Main thread, after drawing.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>

namespace frontend {

class Screenshot {
 public:
  // `area` null: the whole output. False with the reason.
  static bool Save(SDL_Renderer* renderer, const SDL_Rect* area, const std::filesystem::path& file,
                   std::string& error);
  // Reads pixels of the output into a new ARGB8888 surface (caller frees); null with the reason.
  static SDL_Surface* Read(SDL_Renderer* renderer, const SDL_Rect* area, std::string& error);
};

}  // namespace frontend
