/*
 * Copies a rectangle of the renderer's current target into a surface and writes it as a PNG.
 * Saving goes through the reading step and passes on its error text. Surfaces are freed on the
 * failure paths too, so the caller owns one only after a successful read.
 */
#include "app/frontend/Screenshot.h"

#include <SDL_image.h>

namespace frontend {

SDL_Surface* Screenshot::Read(SDL_Renderer* renderer, const SDL_Rect* area, std::string& error) {
  SDL_Rect rect{0, 0, 0, 0};
  if (area) {
    rect = *area;
  } else if (SDL_GetRendererOutputSize(renderer, &rect.w, &rect.h) != 0) {
    error = std::string("cannot read the output size: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = std::string("cannot make a surface: ") + SDL_GetError();
    return nullptr;
  }
  if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
    error = std::string("cannot read the pixels: ") + SDL_GetError();
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool Screenshot::Save(SDL_Renderer* renderer, const SDL_Rect* area, const std::filesystem::path& file,
                      std::string& error) {
  std::error_code ec;
  // A failure to make the folder is not reported here; it surfaces as the IMG_SavePNG error below,
  // when the file cannot be opened.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  SDL_Surface* s = Read(renderer, area, error);
  if (!s) return false;
  // The screen has no transparency: keep the PNG opaque.
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  // RGB24 has no alpha channel, so whatever alpha was read back is dropped.
  SDL_Surface* opaque = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  if (!opaque) {
    error = std::string("cannot convert the pixels: ") + SDL_GetError();
    return false;
  }
  bool ok = IMG_SavePNG(opaque, file.c_str()) == 0;
  if (!ok) error = "cannot write '" + file.string() + "': " + IMG_GetError();
  SDL_FreeSurface(opaque);
  return ok;
}

}  // namespace frontend
