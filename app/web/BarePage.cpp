// The floor the web game is measured against: a page built as the game is (same emscripten, flags and
// SDL) that opens a window and shows one cleared frame, then idles in the browser's frame loop. It
// prints "bare: first frame" when that frame is presented, as the game prints its startup line.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

namespace {
SDL_Renderer* renderer = nullptr;
}

int main() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 16, 80, 60, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::printf("bare: first frame\n");
  std::fflush(stdout);
  emscripten_set_main_loop(
      [] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
      },
      0, 1);
  return 0;
}
