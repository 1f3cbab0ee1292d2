#include "tools/LevelName.h"

#include <vector>

namespace tools {

std::string LevelName::Text() const {
  return (daily ? "daily:" : "") + std::to_string(chapter) + ":" + std::to_string(level);
}

bool LooksLikeLevelName(const std::string& text) {
  return text.find(':') != std::string::npos;
}

std::string ParseLevelName(const std::string& text, LevelName& out) {
  std::string rest = text;
  const bool daily = rest.rfind("daily:", 0) == 0;
  if (daily) rest = rest.substr(6);
  std::vector<int> numbers;
  bool wellFormed = true;
  for (std::size_t start = 0; wellFormed;) {
    const std::size_t colon = rest.find(':', start);
    const std::string part =
        rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    wellFormed =
        !part.empty() && part.size() <= 4 && part.find_first_not_of("0123456789") == std::string::npos;
    if (wellFormed) numbers.push_back(std::stoi(part));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (!wellFormed || numbers.size() != 2)
    return "a level is named MODE:LEVEL (mode 1.." + std::to_string(LevelName::kModes) +
           ") or daily:D:LEVEL (D 1.." + std::to_string(LevelName::kDailyDifficulties) + "), not '" + text +
           "'";
  const int chapters = daily ? LevelName::kDailyDifficulties : LevelName::kModes;
  const int levels = daily ? LevelName::kDailyLevels : LevelName::kModeLevels;
  if (numbers[0] < 1 || numbers[0] > chapters)
    return std::string(daily ? "daily difficulty " : "mode ") + std::to_string(numbers[0]) + " of '" + text +
           "' is out of range: " + (daily ? "difficulties" : "modes") + " are 1.." + std::to_string(chapters);
  if (numbers[1] < 1 || numbers[1] > levels)
    return "level " + std::to_string(numbers[1]) + " of '" + text +
           "' is out of range: " + (daily ? "a daily difficulty" : "a mode") + " has levels 1.." +
           std::to_string(levels);
  out.daily = daily;
  out.chapter = numbers[0];
  out.level = numbers[1];
  return {};
}

}  // namespace tools
