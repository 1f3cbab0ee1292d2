// Reads the level layout text: a pack file splits into level lines and a line into rows of integer cells.
// Pure functions with no state; the level data store calls them at start-up, mahjong-tool at any time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using LevelRow = std::vector<int>;
using LevelRows = std::vector<LevelRow>;

// Where a line stopped making sense: the first character that is neither a digit nor the field separator,
// or the point where the line outgrows the largest grid the format has.
struct LevelLineError {
  enum class Kind {
    NotADigit,   // `character` is neither a digit nor ","
    RowTooLong,  // the field holds more cells than a grid row (36)
    LineTooLong  // the line is longer than the line of the largest grid
  };

  std::size_t field = 0;   // index of the field (counting from 0) that holds the character
  std::size_t column = 0;  // position of the character inside that field
  char character = 0;
  Kind kind = Kind::NotADigit;

  // "field 17, column 3: 'x' (0x78) is not a digit"; the caller adds the file and line.
  std::string Describe() const;
};

struct LevelLineParse {
  LevelRows rows;                       // one row per field; empty when `error` is set
  std::optional<LevelLineError> error;  // set when the line holds a character other than digits and ","

  bool ok() const { return !error.has_value(); }
};

class LevelLine {
 public:
  static constexpr int kLayers = 9;
  static constexpr int kRowsPerLayer = 16;
  static constexpr int kBoardFields = kLayers * kRowsPerLayer;  // fields after these are ignored by the board
  static constexpr int kColumns = 36;  // cells of a grid row: the coordinate's row stride
  // The line of the largest grid: every board field full, with its separators. Outside text is held to
  // this, so a damaged file cannot make the game build (or even hold) an endless board.
  static constexpr std::size_t kMaxLineLength = kBoardFields * kColumns + (kBoardFields - 1);

  // Splits at ","; every character of a field is one cell. A line with a non-digit character, a field of
  // more than 36 cells or more than kMaxLineLength characters loads as no rows at all and reports where,
  // so one damaged level never yields a half board.
  static LevelLineParse Parse(std::string_view line);

  // Turns "\r\n" into "\n", splits at "\n" and drops empty lines: element n - 1 is level n.
  static std::vector<std::string> SplitFile(std::string_view text);

  // The inverse of Parse: cells joined, rows separated by ",". A cell outside 0..9 is written as 0 (empty).
  static std::string Format(const LevelRows& rows);
};

}  // namespace game
