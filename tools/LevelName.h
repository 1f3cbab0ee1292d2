// The one way the tools name a level, as `mahjong --play` does: "M:L" (mode 1..20, level 1..60) or
// "daily:D:L" (daily difficulty 1..3, level 1..124). `deal`, `autoplay` and `levels show` take it; their
// older number flags stay as aliases.
#pragma once

#include <string>

namespace tools {

struct LevelName {
  static constexpr int kModes = 20;
  static constexpr int kModeLevels = 60;
  static constexpr int kDailyDifficulties = 3;
  static constexpr int kDailyLevels = 124;

  bool daily = false;
  int chapter = 0;  // the mode, or the daily difficulty
  int level = 0;

  // "3:17" or "daily:2:40".
  std::string Text() const;
};

// Whether `text` is meant as a level name (it holds a ':'), so commands can tell it from a number.
bool LooksLikeLevelName(const std::string& text);

// Reads `text` into `out`; the fault for the user ("" when it was read; `out` untouched otherwise).
std::string ParseLevelName(const std::string& text, LevelName& out);

}  // namespace tools
