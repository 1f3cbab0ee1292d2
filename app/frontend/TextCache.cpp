/*
 * Turns a string and its style into one white texture and keeps it under those inputs. A miss
 * opens the font if needed, breaks the text into lines, renders each to a surface, stacks them on
 * a transparent canvas and uploads the result. Colour is not part of the key, since a white
 * texture can be tinted when drawn. EndFrame advances the counter that stamps each use and drops
 * stale entries, so ageing depends on it being called once per frame.
 */
#include "app/frontend/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace frontend {
namespace {
constexpr uint64_t kKeepFrames = 600;  // about ten seconds at 60 frames per second
constexpr size_t kMaxEntries = 2000;

// An empty string or a measuring error counts as width 0 and so fits on a line.
int Width(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Byte length of the UTF-8 sequence that starts with `c`.
size_t Utf8Length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  // A stray continuation byte or invalid lead byte counts as one, so a loop over the text still
  // moves forward.
  return 1;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextCache::~TextCache() {
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.texture);
  for (auto& [k, f] : fonts_) {
    if (f) TTF_CloseFont(f);
  }
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
  auto key = std::make_pair(bold, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(bold ? kBoldFont : kRegularFont, pixelSize);
  if (!f && !warned_) {
    warned_ = true;
    engine::Log::Error(std::string("text: cannot open font: ") + TTF_GetError());
  }
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // A failed open is kept as null, so the same font and size is not opened again on each request.
  fonts_[key] = f;
  return f;
}

// Returns at least one line and keeps empty ones: "a\n\nb" gives "a", "" and "b". A wrapWidth of 0
// or less splits at newlines only.
std::vector<std::string> TextCache::WrapLines(TTF_Font* font, const std::string& text, int wrapWidth) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (wrapWidth <= 0 || Width(font, para) <= wrapWidth) {
      lines.push_back(para);
    } else {
      // Greedy word wrap; a word wider than the line is cut between characters.
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        i = sp == std::string::npos ? para.size() : sp + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (Width(font, candidate) <= wrapWidth) {
          line = candidate;
          continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        if (Width(font, word) <= wrapWidth) {
          line = word;
          continue;
        }
        std::string piece;
        for (size_t k = 0; k < word.size();) {
          // The minimum guards against a sequence cut short at the end of the word.
          size_t n = std::min(Utf8Length(static_cast<unsigned char>(word[k])), word.size() - k);
          std::string next = piece + word.substr(k, n);
          // A character wider than the line still gets placed; without the emptiness test an empty
          // line would be pushed before it.
          if (!piece.empty() && Width(font, next) > wrapWidth) {
            lines.push_back(piece);
            piece = word.substr(k, n);
          } else {
            piece = next;
          }
          k += n;
        }
        // The last piece stays open, so the next word can join it on the same line.
        line = piece;
      }
      lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                  LineAlign align, float lineSpacing) {
  if (text.empty() || pixelSize < 1) return nullptr;
  pixelSize = std::min(pixelSize, 1000);
  // Hundredths make a stable key: 1.2 becomes 120, and floats that differ by a rounding error
  // share one entry.
  int spacing = static_cast<int>(std::lround(lineSpacing * 100));
  Key key{text, pixelSize, bold, std::max(wrapWidth, 0), static_cast<int>(align), spacing};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(bold, pixelSize);
  if (!font) return nullptr;

  std::vector<std::string> lines = WrapLines(font, text, wrapWidth);
  const int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
  const int height = TTF_FontHeight(font);
  std::vector<SDL_Surface*> rendered;
  int width = 0;
  for (auto& l : lines) {
    SDL_Surface* s =
        l.empty() ? nullptr : TTF_RenderUTF8_Blended(font, l.c_str(), SDL_Color{255, 255, 255, 255});
    rendered.push_back(s);
    if (s) width = std::max(width, s->w);
  }
  // Line tops are skip apart and the last line needs its full height: three lines with skip 24 and
  // height 28 give 2 * 24 + 28 = 76.
  int total = skip * static_cast<int>(lines.size() - 1) + height;
  TextTexture entry;
  if (width > 0 && total > 0) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, total, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas) {
      SDL_FillRect(canvas, nullptr, 0x00FFFFFFu);  // white, transparent: no dark fringe when filtered
      for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        int x = align == LineAlign::Left ? 0 : align == LineAlign::Right ? width - s->w : (width - s->w) / 2;
        SDL_Rect dst{x, static_cast<int>(i) * skip, s->w, s->h};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // copy coverage as it is
        SDL_BlitSurface(s, nullptr, canvas, &dst);
      }
      entry.texture = SDL_CreateTextureFromSurface(renderer_, canvas);
      SDL_FreeSurface(canvas);
    }
  }
  for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
  // Unlike a font, a failed text is not stored, so the next request renders it again.
  if (!entry.texture) return nullptr;
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  entry.width = width;
  entry.height = total;
  entry.lines = static_cast<int>(lines.size());
  entry.lastUsed = frame_;
  auto [it, inserted] = entries_.emplace(std::move(key), entry);
  return &it->second;
}

void TextCache::EndFrame() {
  ++frame_;
  // The sweep runs on each 60th frame, or on every frame while the cache holds 2000 entries or
  // more.
  if (frame_ % 60 != 0 && entries_.size() < kMaxEntries) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The counter has already advanced: at frame_ 11, an entry used in the frame just ended has
    // lastUsed 10 and survives the second test, while 9 does not. The size is read again for each
    // entry, so that test stops applying once erasing brings the cache below the limit.
    bool stale = frame_ - it->second.lastUsed > kKeepFrames ||
                 (entries_.size() >= kMaxEntries && it->second.lastUsed + 1 < frame_);
    if (stale) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace frontend
