// The image and font library under the asset painter: PNG files written and read as straight RGBA8, and
// a font's glyphs and text rendered as coverage. Declared here and implemented by the program that links
// the painter (mahjong-tool: app/tool/SdlRasterLibrary.cpp, over SDL_image and SDL_ttf), so no painter
// file includes an outside library. Start before anything else and Stop at the end of a run; PNGs may
// be written from the painting threads once PrepareWriting ran; fonts are used on one thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tools::assets::raster {

// Coverage 0..255 of rendered ink, row-major, `width` bytes a row.
struct Coverage {
  int width = 0, height = 0;
  std::vector<unsigned char> alpha;
  unsigned char At(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

// Starts the libraries without opening a window; false with the reason.
bool Start(std::string& error);
void Stop();
// Readies PNG writing before threads write their first file.
void PrepareWriting();

// `rgba`: width * height * 4 bytes. False with the reason (naming the path) when the file cannot be made.
bool WritePng(const std::filesystem::path& path, const std::vector<unsigned char>& rgba, int width,
              int height, std::string& error);
// Any picture file the library reads, as RGBA8; false when it cannot be read.
bool ReadPicture(const std::filesystem::path& path, std::vector<unsigned char>& rgba, int& width,
                 int& height);

class Font {
 public:
  // Null with the library's reason in `error` when the file cannot be opened at that size.
  static std::unique_ptr<Font> Open(const std::filesystem::path& path, int pointSize, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int Ascent() const;
  // The glyph's box relative to the pen and baseline; false when the font has no glyph for `cp`.
  bool GlyphBox(char32_t cp, int& minx, int& maxx, int& miny, int& maxy) const;
  // One glyph, or a line of UTF-8 text, as white ink; false with the library's reason.
  bool RenderGlyph(char32_t cp, Coverage& out, std::string& error) const;
  bool RenderText(const std::string& text, Coverage& out) const;

 private:
  struct Handle;
  explicit Font(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace tools::assets::raster
