#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/LevelLayout.h"
#include "game/rules/LevelLine.h"

namespace game {
namespace {

// A line of `count` empty fields with some fields set.
std::string LineWith(std::size_t count, const std::vector<std::pair<std::size_t, std::string>>& fields) {
  // Each index must be below count, since the assignment below does no bounds check.
  std::vector<std::string> cells(count);
  for (const auto& [index, text] : fields) cells[index] = text;
  std::string line;
  // The separator goes before every field but the first, so count fields give count - 1 commas,
  // and trailing empty fields keep theirs.
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + cells[i];
  return line;
}

TEST(LevelLineSplitFile, LineEndingsAndBlankLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"unix", "1,0\n01\n", {"1,0", "01"}},
      {"windows", "1,0\r\n01\r\n", {"1,0", "01"}},
      {"no final newline", "1,0\r\n01", {"1,0", "01"}},
      {"blank lines between and around", "\n\r\n1,0\n\n\r\n\r\n01\n\n", {"1,0", "01"}},
      {"mixed endings", "1\r\n2\n3\r\n", {"1", "2", "3"}},
      {"empty text", "", {}},
      {"only blank lines", "\r\n\n\r\n", {}},
      // A lone carriage return is not a line break; the line keeps it and fails to parse later.
      {"lone carriage return", "1\r2\n", {"1\r2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LevelLine::SplitFile(c.text), c.lines) << c.name;
  }
}

TEST(LevelLineSplitFile, BlankLinesDoNotShiftLevelNumbers) {
  const auto dense = LevelLine::SplitFile("a\nb\nc\n");
  // The same three lines with mixed endings, blank lines around them and no final newline must
  // number the same as the dense text.
  const auto sparse = LevelLine::SplitFile("\r\na\r\n\r\n\r\nb\n\nc");
  ASSERT_EQ(sparse.size(), 3u);
  EXPECT_EQ(dense, sparse);
  EXPECT_EQ(sparse[1], "b");  // level 2
}

TEST(LevelLineParse, EveryCharacterIsOneCell) {
  const LevelLineParse parsed = LevelLine::Parse("0110,,1");
  ASSERT_TRUE(parsed.ok());
  ASSERT_EQ(parsed.rows.size(), 3u);
  EXPECT_EQ(parsed.rows[0], (LevelRow{0, 1, 1, 0}));
  EXPECT_TRUE(parsed.rows[1].empty());
  EXPECT_EQ(parsed.rows[2], (LevelRow{1}));
}

TEST(LevelLineParse, EmptyFieldsAtTheEdges) {
  // A line with n commas has n + 1 rows, so even empty text gives one empty row. That differs from
  // a failed parse, which gives no rows.
  EXPECT_EQ(LevelLine::Parse("").rows, (LevelRows{{}}));
  EXPECT_EQ(LevelLine::Parse(",").rows, (LevelRows{{}, {}}));
  EXPECT_EQ(LevelLine::Parse("9,").rows, (LevelRows{{9}, {}}));
}

TEST(LevelLineParse, NonDigitIsReportedAndLoadsEmpty) {
  struct Case {
    std::string line;
    std::size_t field;
    std::size_t column;
    char character;
  };
  // Positions count from 0, and the column restarts in each field: in "01,1x1,0" the x is field 1,
  // column 1. A leftover carriage return, a space and a minus sign are refused like any other
  // non-digit.
  const std::vector<Case> cases = {
      {"01,1x1,0", 1, 1, 'x'}, {"x", 0, 0, 'x'},     {"1,0,0 1", 2, 1, ' '},
      {"1,1\r", 1, 1, '\r'},   {"11,-1", 1, 0, '-'}, {LineWith(144, {{143, "0a"}}), 143, 1, 'a'},
  };
  for (const Case& c : cases) {
    const LevelLineParse parsed = LevelLine::Parse(c.line);
    ASSERT_FALSE(parsed.ok()) << c.line;
    EXPECT_TRUE(parsed.rows.empty()) << c.line;
    EXPECT_EQ(parsed.error->field, c.field) << c.line;
    EXPECT_EQ(parsed.error->column, c.column) << c.line;
    EXPECT_EQ(parsed.error->character, c.character) << c.line;
    EXPECT_NE(parsed.error->Describe().find("field " + std::to_string(c.field)), std::string::npos);
    // A caller that ignores the error still gets an empty board, because the refused rows build no
    // tiles.
    EXPECT_TRUE(LevelLayout::FromRows(parsed.rows).Empty());
  }
}

// Outside text is held to the largest grid: a row of at most 36 cells, a line no longer than all 144
// board fields full with their separators. Longer input is reported where it overflows and loads empty.
TEST(LevelLineParse, RowsAndLinesBeyondTheLargestGridAreRefused) {
  const std::string fullRow(36, '1');
  std::string largest = fullRow;
  for (int f = 1; f < LevelLine::kBoardFields; ++f) largest += "," + fullRow;
  // 36 cells, then 143 times a comma and 36 more: 36 + 143 * 37 = 5327.
  ASSERT_EQ(largest.size(), LevelLine::kMaxLineLength);
  struct Case {
    const char* name;
    std::string line;
    bool ok;
    LevelLineError::Kind kind;
    std::size_t field;
  };
  // The reported field is the one reached at the overflow. A run of commas opens a new field per
  // character, so its field number equals the length limit. In the last case the character too
  // many is the comma after field 143, which still counts as field 143.
  const std::vector<Case> cases = {
      {"a full row", fullRow, true, {}, 0},
      {"the largest grid", largest, true, {}, 0},
      {"a million cells in one field", std::string(1000000, '1'), false, LevelLineError::Kind::RowTooLong, 0},
      {"37 cells in field 2", "1,," + fullRow + "0", false, LevelLineError::Kind::RowTooLong, 2},
      {"a million empty fields", std::string(1000000, ','), false, LevelLineError::Kind::LineTooLong,
       LevelLine::kMaxLineLength},
      {"the largest grid and one more field", largest + ",1", false, LevelLineError::Kind::LineTooLong, 143},
  };
  for (const Case& c : cases) {
    const LevelLineParse parsed = LevelLine::Parse(c.line);
    ASSERT_EQ(parsed.ok(), c.ok) << c.name;
    // Accepted cases leave here, so the kind and field in their table entries are never compared.
    if (c.ok) {
      EXPECT_EQ(parsed.rows.front().size(), 36u) << c.name;
      continue;
    }
    EXPECT_TRUE(parsed.rows.empty()) << c.name;
    EXPECT_EQ(parsed.error->kind, c.kind) << c.name;
    EXPECT_EQ(parsed.error->field, c.field) << c.name;
    EXPECT_NE(parsed.error->Describe().find("field " + std::to_string(c.field)), std::string::npos) << c.name;
  }
}

// Lines that read but cannot make a board to play, and lines that can.
TEST(LevelLayoutUnplayable, CellValuesTileCountsAndTheLargestBoard) {
  std::string everyCell(36, '1');
  std::string full = everyCell;
  for (int f = 1; f < LevelLine::kBoardFields; ++f) full += "," + everyCell;
  struct Case {
    const char* name;
    std::string line;
    const char* reason;  // null: playable
  };
  // Only the 144 board fields are judged. 143 commas put "19" in field 143, the last one, so its 9
  // is refused; "101", 143 commas and ",7" put the 7 in field 144, where it is ignored. An odd
  // tile count is allowed, but zero or one is not.
  const std::vector<Case> cases = {
      {"a pair", "101", nullptr},
      {"three tiles (the dealer leaves one out)", "10101", nullptr},
      {"a 2 among the cells", "1012,1", "field 0 holds the cell 2"},
      {"a 9 in the last board field", std::string(143, ',') + "19", "field 143 holds the cell 9"},
      {"a 7 after the board fields changes nothing", "101" + std::string(143, ',') + ",7", nullptr},
      {"no tiles", "000,,0", "no tiles"},
      {"an empty line", "", "no tiles"},
      {"a single tile", ",,0001", "a single tile"},
      {"every cell of every layer", full, "5184 tiles, more than the 1296"},
  };
  for (const Case& c : cases) {
    const LevelLineParse parsed = LevelLine::Parse(c.line);
    // These lines must parse: Parse accepts any digit, and it is Unplayable that objects to values
    // other than 0 and 1.
    ASSERT_TRUE(parsed.ok()) << c.name;
    const std::optional<std::string> why = LevelLayout::Unplayable(parsed.rows);
    if (!c.reason) {
      EXPECT_FALSE(why.has_value()) << c.name << ": " << why.value_or("");
      continue;
    }
    ASSERT_TRUE(why.has_value()) << c.name;
    EXPECT_NE(why->find(c.reason), std::string::npos) << c.name << ": " << *why;
  }
}

TEST(LevelLineParse, DescribeShowsUnprintableBytesAsHex) {
  const LevelLineParse parsed = LevelLine::Parse("1\t");
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error->Describe().find("0x09"), std::string::npos);
}

TEST(LevelLineFormat, RoundTripsDigitLines) {
  // The empty line and ",,," show that empty rows survive: one row formats to no text, four rows
  // to three commas.
  for (const std::string& line :
       std::vector<std::string>{"0110,,1", "", ",,,", LineWith(144, {{0, "101"}, {143, "0001"}})}) {
    EXPECT_EQ(LevelLine::Format(LevelLine::Parse(line).rows), line);
  }
}

TEST(LevelLayoutFromRows, FieldsMapToLayersAndRows) {
  // Field number = layer * 16 + row, so 16 is layer 1, row 0, and 143 is layer 8, row 15. The
  // position within the field is the column.
  const std::string line = LineWith(144, {{0, "1"}, {16, "1"}, {143, "01"}});
  const LevelLayout layout = LevelLayout::FromRows(LevelLine::Parse(line).rows);
  const std::vector<TileAnchor> expected = {{0, 0, 0}, {1, 0, 0}, {8, 15, 1}};
  EXPECT_EQ(layout.Anchors(), expected);
  // Layers 0, 1 and 8 hold tiles, so three are occupied, while the span runs from 0 to the highest
  // and gives 9.
  EXPECT_EQ(layout.TotalLayers(), 3);
  EXPECT_EQ(layout.LayerSpan(), 9);
}

TEST(LevelLayoutFromRows, FieldsAfterTheBoardChangeNothing) {
  const std::string board = LineWith(144, {{5, "0101"}, {40, "1"}});
  const LevelLayout plain = LevelLayout::FromRows(LevelLine::Parse(board).rows);
  // The two added fields are numbers 144 and 145, just past the last board field, so their five 1
  // cells add no tiles.
  const LevelLayout longer = LevelLayout::FromRows(LevelLine::Parse(board + ",1111,1").rows);
  EXPECT_EQ(plain.Anchors(), longer.Anchors());
  EXPECT_EQ(plain.TileCount(), 3u);
}

TEST(LevelLayoutFromRows, ShortLineYieldsTheRowsItHas) {
  const LevelLayout layout = LevelLayout::FromRows(LevelLine::Parse("1,,01").rows);
  // The empty middle field still takes up row 1, so "01" lands in row 2.
  const std::vector<TileAnchor> expected = {{0, 0, 0}, {0, 2, 1}};
  EXPECT_EQ(layout.Anchors(), expected);
  EXPECT_TRUE(LevelLayout::FromRows({}).Empty());
}

TEST(LevelLayoutFromRows, OnlyOneIsATileAndColumnsRunRightToLeft) {
  const LevelLayout layout = LevelLayout::FromRows(LevelLine::Parse("1012,2,0101").rows);
  // "1012" has its 1s at columns 0 and 2, listed as 2 then 0; the 2 at column 3 is no tile. Field
  // 1 holds only a 2, so row 1 is absent.
  const std::vector<TileAnchor> expected = {{0, 0, 2}, {0, 0, 0}, {0, 2, 3}, {0, 2, 1}};
  EXPECT_EQ(layout.Anchors(), expected);
}

TEST(LevelLayoutFromAnchors, SortsIntoCreationOrderAndRoundTripsToRows) {
  const LevelLayout layout =
      LevelLayout::FromAnchors({{1, 1, 1}, {0, 2, 0}, {0, 0, 2}, {0, 0, 4}, {9, 0, 0}});
  // Order is layer, then row, then column from high to low, whatever order the anchors came in.
  const std::vector<TileAnchor> expected = {{0, 0, 4}, {0, 0, 2}, {0, 2, 0}, {1, 1, 1}};
  EXPECT_EQ(layout.Anchors(), expected);  // layer 9 does not exist and is dropped
  const LevelRows rows = layout.ToRows();
  ASSERT_EQ(rows.size(), 144u);
  // A row reaches only as far as its last tile, here column 4, so it has five cells and not 36.
  EXPECT_EQ(rows[0], (LevelRow{0, 0, 1, 0, 1}));
  // Layer 1, row 1 is field 1 * 16 + 1 = 17.
  EXPECT_EQ(rows[17], (LevelRow{0, 1}));
  EXPECT_EQ(LevelLayout::FromRows(rows).Anchors(), expected);
}

TEST(LevelLayout, TotalLayersCountsOccupiedLayersOnly) {
  const LevelLayout layout = LevelLayout::FromAnchors({{0, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(layout.TotalLayers(), 2);
  EXPECT_EQ(layout.LayerSpan(), 3);
  // The layer is not part of the coordinate: this tile is on layer 2, yet gives the same 0 as the
  // one on layer 0.
  EXPECT_EQ(layout.Anchors()[1].Coordinate(), 0);
  EXPECT_EQ((TileAnchor{0, 3, 5}.Coordinate()), 5 + 36 * 3);
}

}  // namespace
}  // namespace game
