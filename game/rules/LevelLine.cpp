#include "game/rules/LevelLine.h"

#include <cstdio>

namespace game {

std::string LevelLineError::Describe() const {
  char buffer[128];
  if (kind == Kind::RowTooLong) {
    std::snprintf(buffer, sizeof buffer, "field %zu holds more than %d cells, the width of a grid row", field,
                  LevelLine::kColumns);
    return buffer;
  }
  if (kind == Kind::LineTooLong) {
    std::snprintf(
        buffer, sizeof buffer,
        "field %zu, column %zu: the line is longer than %zu characters, the line of the largest grid", field,
        column, LevelLine::kMaxLineLength);
    return buffer;
  }
  const unsigned code = static_cast<unsigned char>(character);
  if (code >= 0x20 && code < 0x7f) {
    std::snprintf(buffer, sizeof buffer, "field %zu, column %zu: '%c' (0x%02x) is not a digit", field, column,
                  character, code);
  } else {
    std::snprintf(buffer, sizeof buffer, "field %zu, column %zu: byte 0x%02x is not a digit", field, column,
                  code);
  }
  return buffer;
}

LevelLineParse LevelLine::Parse(std::string_view line) {
  LevelLineParse result;
  result.rows.emplace_back();
  std::size_t field = 0;
  std::size_t column = 0;
  std::size_t length = 0;
  for (char ch : line) {
    if (++length > kMaxLineLength) {
      result.rows.clear();
      result.error = LevelLineError{field, column, ch, LevelLineError::Kind::LineTooLong};
      return result;
    }
    if (ch == ',') {
      result.rows.emplace_back();
      ++field;
      column = 0;
      continue;
    }
    if (ch < '0' || ch > '9') {
      result.rows.clear();
      result.error = LevelLineError{field, column, ch};
      return result;
    }
    if (column >= static_cast<std::size_t>(kColumns)) {
      result.rows.clear();
      result.error = LevelLineError{field, column, ch, LevelLineError::Kind::RowTooLong};
      return result;
    }
    result.rows.back().push_back(ch - '0');
    ++column;
  }
  return result;
}

std::vector<std::string> LevelLine::SplitFile(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // "\r\n" counts as "\n"
    if (ch == '\n') {
      if (!current.empty()) lines.push_back(std::move(current));
      current.clear();
      continue;
    }
    current.push_back(ch);
  }
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}

std::string LevelLine::Format(const LevelRows& rows) {
  std::string line;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) line.push_back(',');
    for (int cell : rows[r]) line.push_back(cell >= 0 && cell <= 9 ? static_cast<char>('0' + cell) : '0');
  }
  return line;
}

}  // namespace game
