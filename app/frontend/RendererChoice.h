// Which SDL renderer the window gets: `--renderer auto` takes SDL's software renderer where the
// accelerated one's OpenGL would be a software rasterizer (Mesa's llvmpipe, softpipe, swrast), and never
// creates a GL context then. Decided from facts of the environment, before any window exists, so the GL
// driver is not even loaded to ask. Pure (the facts are read apart); main thread, at start.
#pragma once

#include <string>

namespace frontend {

enum class RendererKind { Auto, Software, Accelerated };

// "auto", "software", "accelerated" -> kind; false for anything else (`out` untouched).
bool ParseRendererKind(const std::string& text, RendererKind& out);

// What the environment says about OpenGL here.
struct RendererFacts {
  std::string renderDriver;    // SDL_RENDER_DRIVER ("" when unset)
  std::string alwaysSoftware;  // LIBGL_ALWAYS_SOFTWARE
  std::string galliumDriver;   // GALLIUM_DRIVER
  std::string videoDriver;     // SDL_VIDEODRIVER
  bool gpuDevice = false;      // a GPU device node: /dev/dri/*, /dev/nvidia*, /dev/dxg
};

// Reads the facts from the process environment and /dev.
RendererFacts ReadRendererFacts();

struct RendererChoice {
  bool software = false;
  std::string reason;  // one line for the startup report, e.g. "auto: no GPU device in /dev"
};

RendererChoice ChooseRenderer(RendererKind asked, const RendererFacts& facts);

}  // namespace frontend
