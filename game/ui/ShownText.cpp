#include "game/ui/ShownText.h"

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Past the code point that starts at i: its first byte and at most three continuation bytes.
std::size_t Next(std::string_view s, std::size_t i) {
  std::size_t j = i + 1;
  while (j < s.size() && j - i < 4 && IsContinuation(s[j])) ++j;
  return j;
}

}  // namespace

std::string ShownText::Cut(std::string_view stored, std::size_t maxCodePoints) {
  if (maxCodePoints == 0) return {};
  std::size_t end = 0, keep = 0;
  for (std::size_t count = 0; end < stored.size() && count < maxCodePoints; ++count) {
    if (count == maxCodePoints - 1) keep = end;
    end = Next(stored, end);
  }
  if (end >= stored.size()) return std::string(stored);
  return std::string(stored.substr(0, keep)) + "\u2026";
}
