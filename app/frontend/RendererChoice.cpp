#include "app/frontend/RendererChoice.h"

#include <cstdlib>
#include <filesystem>

namespace frontend {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Case matters and just these spellings count as off: "0" is false, while "off" and "False" are
// true.
bool Truthy(const std::string& v) {
  return !v.empty() && v != "0" && v != "false" && v != "no";
}

bool IsSoftwareRasterizer(const std::string& gallium) {
  return gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swrast";
}

}  // namespace

bool ParseRendererKind(const std::string& text, RendererKind& out) {
  if (text == "auto")
    out = RendererKind::Auto;
  else if (text == "software")
    out = RendererKind::Software;
  else if (text == "accelerated")
    out = RendererKind::Accelerated;
  else
    return false;
  return true;
}

RendererFacts ReadRendererFacts() {
  RendererFacts f;
  f.renderDriver = Env("SDL_RENDER_DRIVER");
  f.alwaysSoftware = Env("LIBGL_ALWAYS_SOFTWARE");
  f.galliumDriver = Env("GALLIUM_DRIVER");
  f.videoDriver = Env("SDL_VIDEODRIVER");
  // Mesa's hardware drivers open /dev/dri; NVIDIA's own driver /dev/nvidia*; WSL's d3d12 /dev/dxg.
  // With none of them, any OpenGL here can only be a software rasterizer.
  std::error_code ec;
  if (std::filesystem::exists("/dev/dri", ec)) {
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) f.gpuDevice = true;
    }
  }
  if (std::filesystem::exists("/dev/nvidia0", ec) || std::filesystem::exists("/dev/dxg", ec))
    f.gpuDevice = true;
#ifdef __EMSCRIPTEN__
  // In the browser OpenGL is WebGL, drawn however the browser can (its own software path included), and
  // still far faster than SDL's software renderer copying every frame into the canvas.
  f.gpuDevice = true;
#endif
  return f;
}

RendererChoice ChooseRenderer(RendererKind asked, const RendererFacts& f) {
  if (asked == RendererKind::Software) return {true, "asked for (--renderer software)"};
  if (asked == RendererKind::Accelerated) return {false, "asked for (--renderer accelerated)"};
  // A named SDL driver outranks the device check: SDL_RENDER_DRIVER=opengl gives accelerated even
  // when no GPU node was found.
  if (!f.renderDriver.empty())
    return {f.renderDriver == "software", "auto: SDL_RENDER_DRIVER=" + f.renderDriver};
  if (f.videoDriver == "dummy") return {true, "auto: SDL_VIDEODRIVER=dummy has no OpenGL"};
  if (Truthy(f.alwaysSoftware)) return {true, "auto: LIBGL_ALWAYS_SOFTWARE=" + f.alwaysSoftware};
  if (IsSoftwareRasterizer(f.galliumDriver))
    return {true, "auto: GALLIUM_DRIVER=" + f.galliumDriver + " is a software rasterizer"};
  if (!f.gpuDevice) return {true, "auto: no GPU device in /dev, OpenGL would be a software rasterizer"};
  return {false, "auto: a GPU device in /dev"};
}

}  // namespace frontend
