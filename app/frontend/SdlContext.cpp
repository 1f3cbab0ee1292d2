#include "app/frontend/SdlContext.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

namespace frontend {

SdlContext::SdlContext(uint32_t subsystems) {
  if (subsystems != 0) {
    if (SDL_InitSubSystem(subsystems) != 0) {
      error_ = std::string("SDL_Init: ") + SDL_GetError();
      return;
    }
    subsystems_ = subsystems;
  }
  if (TTF_Init() != 0) {
    error_ = std::string("TTF_Init: ") + TTF_GetError();
    return;
  }
  ttf_ = true;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    error_ = std::string("IMG_Init: ") + IMG_GetError();
    return;
  }
  image_ = true;
}

SdlContext::~SdlContext() {
  if (image_) IMG_Quit();
  if (ttf_) TTF_Quit();
  if (subsystems_) SDL_QuitSubSystem(subsystems_);
  // SDL_WasInit(0) is the mask of running subsystems, so the full shutdown waits until no other
  // user has one open.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bool PrepareHeadlessVideo() {
  bool changed = false;
  // SDL reads this when video starts, so the call must come before that.
  if (!std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    changed = true;
  }
  if (!std::getenv("SDL_RENDER_DRIVER")) {
    setenv("SDL_RENDER_DRIVER", "software", 1);
    changed = true;
  }
  return changed;
}

}  // namespace frontend
