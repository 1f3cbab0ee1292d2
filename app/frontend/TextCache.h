// Rendered text as textures, made with SDL_ttf (DejaVu Sans, regular and bold) and kept while in use:
// keyed by text, pixel size, weight, wrap width, line alignment and line spacing. Texts are rendered in
// white and tinted when drawn, so a colour change or a fade does not make a new texture. Entries not
// drawn for a while are dropped at EndFrame. Owned by the Renderer, on its SDL_Renderer. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace frontend {

enum class LineAlign { Left, Center, Right };

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // pixels
  int lines = 0;
  uint64_t lastUsed = 0;
};

class TextCache {
 public:
  static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture of a text; null for empty text or when the font is missing (logged once).
  // wrapWidth <= 0: lines break only at "\n".
  const TextTexture* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth, LineAlign align,
                         float lineSpacing);
  // Drops textures unused for a while; call once per drawn frame.
  void EndFrame();
  size_t size() const { return entries_.size(); }

  // The font of a weight and pixel size (opened once); null when it cannot be opened.
  TTF_Font* Font(bool bold, int pixelSize);
  // Breaks text into lines: at "\n", and between words (or inside a word longer than a line) so that no
  // line is wider than wrapWidth pixels.
  static std::vector<std::string> WrapLines(TTF_Font* font, const std::string& text, int wrapWidth);

 private:
  using Key = std::tuple<std::string, int, bool, int, int, int>;
  SDL_Renderer* renderer_;
  std::map<Key, TextTexture> entries_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  uint64_t frame_ = 0;
  bool warned_ = false;
};

}  // namespace frontend
