// The asset painter's image and font library (tools/assets/RasterLibrary.h) over SDL_image and SDL_ttf:
// mahjong-tool is a program of this folder, the one place SDL may be used.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>

#include "tools/assets/RasterLibrary.h"

namespace tools::assets::raster {
namespace {

// The alpha channel of a rendered surface (any format), as coverage.
bool TakeCoverage(SDL_Surface* rendered, Coverage& out) {
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!surface) return false;
  out.width = surface->w;
  out.height = surface->h;
  out.alpha.assign(static_cast<size_t>(surface->w) * surface->h, 0);
  const auto* pixels = static_cast<const unsigned char*>(surface->pixels);
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x)
      out.alpha[static_cast<size_t>(y) * surface->w + x] = pixels[y * surface->pitch + x * 4 + 3];
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace

bool Start(std::string& error) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void Stop() {
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

void PrepareWriting() {
  IMG_Init(IMG_INIT_PNG);
}

bool WritePng(const std::filesystem::path& path, const std::vector<unsigned char>& rgba, int width,
              int height, std::string& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), width,
                                                            height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(surface, path.string().c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) {
    error = "cannot write " + path.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

bool ReadPicture(const std::filesystem::path& path, std::vector<unsigned char>& rgba, int& width,
                 int& height) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) return false;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!surface) return false;
  width = surface->w;
  height = surface->h;
  rgba.resize(static_cast<size_t>(surface->w) * surface->h * 4);
  for (int y = 0; y < surface->h; ++y)
    std::memcpy(&rgba[static_cast<size_t>(y) * surface->w * 4],
                static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch, surface->w * 4);
  SDL_FreeSurface(surface);
  return true;
}

struct Font::Handle {
  TTF_Font* font = nullptr;
  ~Handle() {
    if (font) TTF_CloseFont(font);
  }
};

Font::Font(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Open(const std::filesystem::path& path, int pointSize, std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
    return nullptr;
  }
  auto handle = std::make_unique<Handle>();
  handle->font = TTF_OpenFont(path.string().c_str(), pointSize);
  if (!handle->font) {
    error = TTF_GetError();
    return nullptr;
  }
  return std::unique_ptr<Font>(new Font(std::move(handle)));
}

int Font::Ascent() const {
  return TTF_FontAscent(handle_->font);
}

bool Font::GlyphBox(char32_t cp, int& minx, int& maxx, int& miny, int& maxy) const {
  int advance = 0;
  return TTF_GlyphIsProvided32(handle_->font, cp) &&
         TTF_GlyphMetrics32(handle_->font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0;
}

bool Font::RenderGlyph(char32_t cp, Coverage& out, std::string& error) const {
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(handle_->font, cp, SDL_Color{255, 255, 255, 255});
  if (!rendered || !TakeCoverage(rendered, out)) {
    error = TTF_GetError();
    return false;
  }
  return true;
}

bool Font::RenderText(const std::string& text, Coverage& out) const {
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(handle_->font, text.c_str(), SDL_Color{255, 255, 255, 255});
  return rendered && TakeCoverage(rendered, out);
}

}  // namespace tools::assets::raster
