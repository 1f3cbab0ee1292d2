// `mahjong-bare-window`: the yardstick for the game's start-up. A bare SDL program that opens a 531 x 944
// window with the default renderer (or what SDL_RENDER_DRIVER names, presenting as the game does),
// presents one cleared frame and prints the time from main() to then, in the same words as
// `mahjong --startup-report`.
#include <SDL.h>

#include <chrono>
#include <cstdio>

int main(int, char**) {
  const auto start = std::chrono::steady_clock::now();
  // On the software renderer the game draws into the window's own framebuffer, not through a GL
  // texture made for the window surface (which costs a GL context): the yardstick does the same.
  if (const char* driver = SDL_getenv("SDL_RENDER_DRIVER"); driver && SDL_strcmp(driver, "software") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "mahjong-bare-window: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 531, 944,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "mahjong-bare-window: %s\n", SDL_GetError());
    return 2;
  }
  SDL_SetRenderDrawColor(renderer, 8, 26, 20, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  std::printf("startup: interactive after %.1f ms, renderer %s\n", ms, info.name);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
