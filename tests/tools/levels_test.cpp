#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/rules/BoardGeometry.h"
#include "game/rules/LevelLayout.h"
#include "game/rules/LevelLine.h"
#include "tests/support/ToolRun.h"
#include "tools/ToolCommand.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelClearing.h"
#include "tools/levels/LevelGenerator.h"
#include "tools/levels/LevelPacks.h"
#include "tools/levels/LevelPlayers.h"
#include "tools/levels/LevelShapes.h"
#include "tools/levels/LevelView.h"
#include "tools/levels/LevelsCommand.h"
#include "tools/levels/LookAhead.h"

namespace tools::levels {

// Readable fault names in failure messages.
void PrintTo(LayoutFault fault, std::ostream* os) {
  *os << LayoutFaultName(fault);
}

namespace {

using game::LevelLayout;
using game::TileAnchor;

// The path is fixed at compile time by the build's macro, so the tests find the packs whatever the
// working directory is. Tests that need altered packs write them to a temporary directory, not
// here.
const std::filesystem::path kCommitted = std::filesystem::path(MAHJONG_RESOURCES_DIR) / "Level";

// Clears the directory before use as well, because a run that stopped at an ASSERT returns before
// its own cleanup and leaves files behind. The name keeps two tests of the same run apart, so each
// caller needs a different one.
std::filesystem::path FreshDir(const std::string& name) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("mahjong-levels-" + name + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Reduces violations to their kinds: two overlaps count once, and neither the order nor the detail
// text matters to the comparison.
std::set<LayoutFault> Faults(const std::vector<LayoutViolation>& violations) {
  std::set<LayoutFault> faults;
  for (const LayoutViolation& v : violations) faults.insert(v.fault);
  return faults;
}

// A tile is two columns wide, so anchors two apart touch without overlapping: Row(0, 0, 0, 4)
// gives columns 0, 2, 4 and 6. The anchors come back from left to right, and tests that name tiles
// by index rely on that.
std::vector<TileAnchor> Row(int layer, int row, int firstColumn, int count) {
  std::vector<TileAnchor> tiles;
  for (int i = 0; i < count; ++i) tiles.push_back({layer, row, firstColumn + 2 * i});
  return tiles;
}

// The first list is taken by value and extended, so calls can be nested on temporaries; its tiles
// keep their indices and those of the second follow.
std::vector<TileAnchor> Join(std::vector<TileAnchor> a, const std::vector<TileAnchor>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each case compares the full set of faults, so a layout that trips one fault too many fails as
// surely as one that trips none. The tiles are therefore chosen to isolate the fault: the floating
// tile joins a row of three, which keeps the count even and leaves Floating as the only result.
TEST(LevelChecker, HandMadeLayouts) {
  struct Case {
    const char* name;
    std::vector<TileAnchor> tiles;
    std::set<LayoutFault> expected;  // empty: the layout clears the bar
  };
  // A tile fills two rows and two columns from its anchor. In the diagonal overlap, (0, 0) and (1,
  // 1) share the single cell (1, 1). The half-offset rows lie two rows apart, so they share none.
  // In the stacked pair only the upper tile is free, so there is never a pair to take.
  const std::vector<Case> cases = {
      {"row of four", Row(0, 0, 0, 4), {}},
      {"pyramid of two layers", Join(Join(Row(0, 0, 0, 3), Row(0, 2, 0, 3)), {{1, 1, 1}, {1, 1, 3}}), {}},
      {"half-offset rows", Join(Row(0, 0, 0, 3), Row(0, 2, 1, 3)), {}},
      {"empty", {}, {LayoutFault::Empty}},
      {"odd count", Row(0, 0, 0, 3), {LayoutFault::OddCount}},
      {"overlap by one column", {{0, 0, 0}, {0, 0, 1}}, {LayoutFault::Overlap}},
      {"overlap diagonally", {{0, 0, 0}, {0, 1, 1}, {0, 4, 0}, {0, 4, 2}}, {LayoutFault::Overlap}},
      {"floating tile", Join(Row(0, 0, 0, 3), {{1, 6, 8}}), {LayoutFault::Floating}},
      {"gap in layers",
       Join(Row(0, 0, 0, 2), {{2, 0, 0}, {2, 0, 2}}),
       {LayoutFault::LayerGap, LayoutFault::Floating}},
      {"row 15 anchor", {{0, 15, 0}, {0, 15, 2}}, {LayoutFault::RowRange}},
      {"column 35 anchor", {{0, 0, 35}, {0, 4, 0}}, {LayoutFault::ColumnRange, LayoutFault::TooWide}},
      // (row 1, column 0) looks two columns left and lands on (row 0, column 34).
      {"wrap-around column", {{0, 1, 0}, {0, 0, 34}}, {LayoutFault::WrapAround, LayoutFault::TooWide}},
      {"too wide for a phone", Row(0, 0, 0, 13), {LayoutFault::OddCount, LayoutFault::TooWide}},
      {"stacked pair", {{0, 0, 0}, {1, 0, 0}}, {LayoutFault::NotClearable}},
  };
  for (const Case& c : cases) {
    const LevelLayout layout = LevelLayout::FromAnchors(c.tiles);
    EXPECT_EQ(Faults(CheckLayout(layout, 1)), c.expected) << c.name;
  }
}

TEST(LevelChecker, TwelveTilesWideStillFits) {
  const LevelLayout layout = LevelLayout::FromAnchors(Row(0, 0, 0, 12));  // width 90 + 40 x 22 = 970
  EXPECT_TRUE(CheckLayout(layout, 1).empty());
  // The width of 970 is scaled to 720, about 0.742. A thirteenth tile would make it 90 + 40 x 24 =
  // 1050, which the hand-made layouts expect to be too wide, so the limit lies between these two
  // widths.
  EXPECT_NEAR(MeasureLayout(layout).scale, 720.0 / 970.0, 1e-9);
}

TEST(LevelChecker, LineFormatFaults) {
  // Commas separate fields, so 143 of them after a first field make 144. The prefix "101" marks
  // columns 0 and 2 of the first field, which is two tiles side by side.
  const std::string board(143, ',');  // 144 empty fields
  struct Case {
    const char* name;
    std::string line;
    LayoutFault fault;
  };
  const std::vector<Case> cases = {
      {"letter in a field", "1x" + board, LayoutFault::Unreadable},
      {"143 fields", "101" + std::string(142, ','), LayoutFault::FieldCount},
      {"145 fields", "101" + board + ",", LayoutFault::FieldCount},
      {"cell value 2", "1012" + board, LayoutFault::CellValue},
  };
  for (const Case& c : cases) {
    // Asks only whether the named fault is among those found, since a malformed line may break
    // more than one rule.
    EXPECT_EQ(Faults(CheckLine(c.line, 1)).count(c.fault), 1u) << c.name;
  }
  // The same line without the alteration passes, which ties each failure above to the one thing
  // changed in it.
  EXPECT_TRUE(CheckLine("101" + board, 1).empty());
}

// Lines the game refuses (longer than the grid, a cell other than 0 and 1, no tile or a lone one, more
// tiles than the layers hold) are violations of their level, quickly and without dealing them; a good
// line between them stays clean.
TEST(LevelChecker, LinesTheGameRefusesFailTheCheck) {
  const auto dir = FreshDir("refused");
  const std::string board(143, ',');
  std::string full(36, '1');
  for (int f = 1; f < game::LevelLine::kBoardFields; ++f) full += "," + std::string(36, '1');
  const std::vector<std::pair<std::string, std::string>> lines = {
      {std::string(1000000, '1'), "level 1: unreadable (field 0 holds more than 36 cells"},
      {"1012" + board, "level 2: cell value (field 0 holds 2)"},
      {"1010101" + board, ""},
      {"000" + board, "level 4: empty (no tiles)"},
      {"001" + board, "level 5: odd count (1 tiles)"},
      {full, "level 6: too many tiles (5184 tiles, more than 1296)"},
  };
  const std::filesystem::path file = dir / "pack.txt";
  {
    std::ofstream out(file, std::ios::trunc);
    for (const auto& [line, violation] : lines) out << line << "\n";
  }
  LevelDealing dealing;
  CheckOptions options;
  options.deals = 5;
  const FileReport report = CheckPackFile(AllPacks()[0], file, options, &dealing);
  ASSERT_EQ(report.levels.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string level = "level " + std::to_string(i + 1) + ": ";
    const auto found = std::find_if(report.violations.begin(), report.violations.end(),
                                    [&](const std::string& v) { return v.rfind(level, 0) == 0; });
    if (lines[i].second.empty()) {
      EXPECT_TRUE(found == report.violations.end()) << *found;
      EXPECT_EQ(report.levels[i].dealing.deals, 5) << level;
      continue;
    }
    ASSERT_NE(found, report.violations.end()) << level;
    EXPECT_EQ(found->rfind(lines[i].second, 0), 0u) << *found;
    EXPECT_EQ(report.levels[i].dealing.deals, 0) << level << "is never dealt";
  }
  std::filesystem::remove_all(dir);
}

TEST(LevelClearing, PairsPerPass) {
  // The expected values follow (free + 2) / 4 rounded down: 5 free tiles give 7 / 4 = 1 pair, 6
  // give 8 / 4 = 2, and 144 give 146 / 4 = 36. The cases sit on both sides of the steps, where a
  // rounding slip would show.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0},  {2, 1},  {3, 1},  {4, 1},  {5, 1},  {6, 2},
                                       {9, 2}, {10, 3}, {13, 3}, {14, 4}, {17, 4}, {18, 5}, {144, 36}};
  for (const auto& [free, pairs] : cases) EXPECT_EQ(PairsPerPass(free), pairs) << free;
}

TEST(LevelClearing, FreedomOfPositions) {
  // Four in a row: only the outer two are free. A tile on top (one column right, one row down) covers.
  PositionBoard row(Row(0, 0, 0, 4));
  // Tiles are named by their index in the list passed to the board, so 0 and 3 are the two ends of
  // the row.
  EXPECT_EQ(row.FreeTiles(), (std::vector<int>{0, 3}));
  // The tile at (1, 1) shares cell (1, 1) with the one below and so covers it. It is free itself:
  // the third tile starts at column 4 while its own right edge ends at column 2, so they do not
  // touch.
  PositionBoard covered({{0, 0, 0}, {1, 1, 1}, {1, 0, 4}});
  EXPECT_FALSE(covered.IsFree(0));
  EXPECT_TRUE(covered.IsFree(1));
  // The upper tile fills columns 2 and 3, the lower one 0 and 1. Being on a higher layer next to a
  // tile neither covers it nor blocks its side.
  PositionBoard notCovered({{0, 0, 0}, {1, 0, 2}});
  EXPECT_TRUE(notCovered.IsFree(0));
  // Side neighbours one row up on the left and one row down on the right still block.
  PositionBoard staggered({{0, 1, 2}, {0, 0, 0}, {0, 2, 4}});
  EXPECT_FALSE(staggered.IsFree(0));
  // Tile 0 fills rows 1 and 2, so each neighbour touches it along one row only, and that is enough
  // to block. Taking away the left one opens one side, and one open side makes a tile free.
  staggered.Remove(1);
  EXPECT_TRUE(staggered.IsFree(0));
}

TEST(LevelClearing, SimulationResults) {
  // In a row of four the two ends go first and then the two that remain, so no order of removal
  // can fail and every trial has to succeed.
  const ClearingReport row = SimulateClearing(LevelLayout::FromAnchors(Row(0, 0, 0, 4)), 7);
  EXPECT_TRUE(row.clearable);
  EXPECT_EQ(row.dealSuccesses, row.dealTrials);
  const ClearingReport stacked = SimulateClearing(LevelLayout::FromAnchors({{0, 0, 0}, {1, 0, 0}}), 7);
  EXPECT_FALSE(stacked.clearable);
  // Only the upper tile is ever free, so no trial can find a first pair.
  EXPECT_EQ(stacked.dealSuccesses, 0);
  // An odd tile left alone at the end is dropped by the dealer, not a dead end.
  EXPECT_TRUE(SimulateClearing(LevelLayout::FromAnchors(Row(0, 0, 0, 3)), 7).clearable);
}

TEST(LevelShapes, EveryFamilyBuildsBoardsThatMeetTheStructureBar) {
  const ShapeFamily families[] = {ShapeFamily::Pyramid,   ShapeFamily::Ziggurat, ShapeFamily::Diamond,
                                  ShapeFamily::Hourglass, ShapeFamily::Cross,    ShapeFamily::Ring,
                                  ShapeFamily::Towers,    ShapeFamily::Stairs,   ShapeFamily::Bridge,
                                  ShapeFamily::Arc,       ShapeFamily::Dome,     ShapeFamily::Letter,
                                  ShapeFamily::Fortress};
  // One generator runs through all families in turn, so reordering or inserting a family can
  // change the shapes built for those after it.
  LevelRandom random(99);
  for (ShapeFamily family : families) {
    int built = 0;
    for (int k = 0; k < 30; ++k) {
      // Over the 30 rounds the first value climbs from 20 to 136 and the second cycles through 1
      // to 6, so each family meets small and large requests at every one of the six values.
      const ShapeRequest request{20 + 4 * k, 1 + k % 6, k};
      const LevelLayout layout = BuildShape(family, request, random);
      if (layout.Empty()) continue;  // taller than the board; the generator skips these too
      ++built;
      // Takes one tile off when the count is odd, so what is judged is an even board.
      for (const LayoutViolation& v :
           CheckStructure(TrimTiles(layout, static_cast<int>(layout.TileCount() % 2)))) {
        if (v.fault == LayoutFault::TooWide) continue;  // the generator filters on width
        ADD_FAILURE() << ShapeFamilyName(family) << " #" << k << ": " << LayoutFaultName(v.fault) << " "
                      << v.detail;
      }
    }
    // Guards against the loop passing because it skipped everything: at least 21 of the 30
    // requests have to give a board.
    EXPECT_GT(built, 20) << ShapeFamilyName(family);
  }
}

TEST(LevelShapes, TrimKeepsShapesStandingAndSymmetric) {
  LevelRandom random(5);
  const LevelLayout pyramid = BuildShape(ShapeFamily::Ziggurat, {80, 3, -1}, random);
  // Makes sure there is plenty left after six tiles are taken away, so the checks below look at a
  // real shape.
  ASSERT_GT(pyramid.TileCount(), 20u);
  const LevelLayout trimmed = TrimTiles(pyramid, 6);
  EXPECT_EQ(trimmed.TileCount(), pyramid.TileCount() - 6);
  EXPECT_TRUE(Faults(CheckStructure(trimmed)).count(LayoutFault::Floating) == 0);
  // The trimmed layout must still begin at row 0 and column 0, so removing edge tiles may not
  // leave an empty margin at the top or left.
  const game::BoardBounds bounds = game::BoardGeometry::BoundsOf(trimmed);
  EXPECT_EQ(bounds.beginRow, 0);
  EXPECT_EQ(bounds.beginColumn, 0);
}

TEST(LevelShapes, LettersFollowTheFont) {
  // The fourth row of 'A' is its crossbar, filled across all five columns. A character the font
  // does not have gives blank rows instead of an error.
  EXPECT_EQ(LetterGlyph('A')[3], "#####");
  EXPECT_EQ(LetterGlyph('?')[0], ".....");
  LevelRandom random(1);
  const LevelLayout i = BuildShape(ShapeFamily::Letter, {10, 1, 8}, random);  // level index 8 is 'I'
  std::set<std::pair<int, int>> cells;
  // Looks at the ground layer alone and asks only that the letter put something there.
  for (const TileAnchor& t : i.Anchors()) {
    if (t.layer == 0) cells.insert({t.row, t.column});
  }
  EXPECT_FALSE(cells.empty());
}

// A few real deals per level keep this quick under the sanitizers; `levels check` makes 200.
constexpr int kTestDeals = 2;

TEST(LevelPacks, CommittedPacksClearTheBar) {
  CheckOptions options;
  options.deals = kTestDeals;
  // No dealer is passed in, yet real deals are made; the last loop of this test confirms that
  // every level got its number of them.
  const PackReport report = CheckPackDir(kCommitted, options);
  std::string problems;
  // Gathers all problems into one text before judging, so a single failure lists every bad level
  // in every pack.
  for (const FileReport& f : report.files) {
    EXPECT_TRUE(f.found) << f.pack.name;
    EXPECT_EQ(static_cast<int>(f.levels.size()), f.pack.levels) << f.pack.name;
    for (const std::string& v : f.violations) problems += f.pack.name + ": " + v + "\n";
  }
  for (const std::string& v : report.curveViolations) problems += v + "\n";
  EXPECT_TRUE(report.ok()) << problems;
  // Has to hold before the fixed indices 0 and 19 are used below. The first pack must have fewer
  // tiles on average over its 60 levels than the one at index 19.
  ASSERT_EQ(report.files.size(), 23u);
  EXPECT_LT(report.files[0].MeanTiles(0, 60), report.files[19].MeanTiles(0, 60));
  for (const FileReport& f : report.files) {
    for (const LayoutMetrics& m : f.levels) EXPECT_EQ(m.dealing.deals, kTestDeals) << f.pack.name;
  }
}

// Every level is made from the random state the levels before it left, so the first levels of a pack
// come out the same when only they are made; the whole run takes too long under the sanitizers. The packs
// are made on three threads, each told on the progress stream as it is made, and the bytes stay those of
// the committed files.
TEST(LevelPacks, GenerateReproducesTheCommittedBytesOfTheFirstLevels) {
  constexpr int kLevels = 1;
  const auto dir = FreshDir("generate");
  std::FILE* progress = std::tmpfile();
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(GeneratePacks(dir, nullptr, kLevels, 3, progress));
  std::rewind(progress);
  std::string told;
  for (int c; (c = std::fgetc(progress)) != EOF;) told += static_cast<char>(c);
  std::fclose(progress);
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 23) << told;
  EXPECT_NE(told.find("levels generate: 23/23 "), std::string::npos) << told;
  for (const PackInfo& pack : AllPacks()) {
    const std::string file = pack.RelativeFile().string();
    EXPECT_NE(told.find(" " + file + " made ("), std::string::npos) << told;
    const auto made = ReadTextFile(dir / pack.RelativeFile());
    const auto committed = ReadTextFile(kCommitted / pack.RelativeFile());
    ASSERT_TRUE(made && committed) << pack.name;
    const std::vector<std::string> all = game::LevelLine::SplitFile(*committed);
    ASSERT_GE(all.size(), static_cast<std::size_t>(kLevels));
    std::string prefix;
    for (int i = 0; i < kLevels; ++i) prefix += all[i] + "\n";
    EXPECT_TRUE(*made == prefix) << pack.name << " differs from the committed file";
  }
  std::filesystem::remove_all(dir);
}

TEST(LevelPacks, CheckerCatchesRepeatsAndAFallingCurve) {
  const auto dir = FreshDir("doctored");
  std::filesystem::copy(kCommitted, dir, std::filesystem::copy_options::recursive);
  const PackInfo& novice = AllPacks()[0];
  auto lines = game::LevelLine::SplitFile(*ReadTextFile(dir / novice.RelativeFile()));
  // The repeat has to be made before the reversal, which starts at index 2. The twins then stay as
  // levels 1 and 2, and the repeat is reported at the second of them.
  lines[1] = lines[0];
  std::reverse(lines.begin() + 2, lines.end());  // the hardest boards first
  {
    std::ofstream out(dir / novice.RelativeFile(), std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  CheckOptions layoutOnly;
  // Zero deals switches dealing off; both faults planted here show in the layouts alone.
  layoutOnly.deals = 0;
  const PackReport report = CheckPackDir(dir, layoutOnly);
  EXPECT_FALSE(report.ok());
  const auto& violations = report.files[0].violations;
  EXPECT_TRUE(std::any_of(violations.begin(), violations.end(),
                          [](const std::string& v) { return v.find("level 2: same layout") == 0; }));
  EXPECT_TRUE(std::any_of(
      report.curveViolations.begin(), report.curveViolations.end(),
      [](const std::string& v) { return v.find("normal/1.Novice: last 10 levels have fewer tiles") == 0; }));
  std::filesystem::remove_all(dir);
}

TEST(LevelPacks, MissingFilesAreViolations) {
  const auto dir = FreshDir("missing");
  const PackReport report = CheckPackDir(dir);
  // One violation for each of the 23 pack files, since the directory exists but is empty.
  EXPECT_EQ(report.ViolationCount(), 23);
  std::filesystem::remove_all(dir);
}

TEST(LevelGenerator, APackOnItsOwnStartsLikeTheCommittedFile) {
  // Goes 12 levels deep into one pack, where the comparison over all packs makes a single level
  // each. A change in how random numbers are drawn shows up here even if the first level still
  // comes out right.
  constexpr int kLevels = 12;
  const PackInfo& pack = AllPacks()[0];
  std::string error;
  const std::vector<GeneratedLevel> levels = GeneratePack(pack, &error, nullptr, kLevels);
  EXPECT_EQ(error, "");
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevels));
  const auto committed = game::LevelLine::SplitFile(*ReadTextFile(kCommitted / pack.RelativeFile()));
  for (int i = 0; i < kLevels; ++i) {
    // Turns the generated layout back into its line of text, so the comparison covers the writing
    // of the format as well as the tiles.
    EXPECT_TRUE(game::LevelLine::Format(levels[i].layout.ToRows()) == committed[i]) << "level " << i + 1;
  }
}

TEST(LevelChecker, DealabilityBar) {
  // The limit on dead ends is inclusive: 9 of 200 is 4.5% and passes, 10 of 200 is exactly 5% and
  // fails. Shares are judged from 100 deals on, so 5 of 99 passes although it is above 5%. A
  // restart needs no such sample: one is a fault even in 4 deals.
  struct Case {
    int deals, deadEnds, restarts;
    std::set<LayoutFault> expected;
  } cases[] = {
      {0, 0, 0, {}},
      {200, 0, 0, {}},
      {200, 9, 0, {}},
      {200, 10, 0, {LayoutFault::DeadEnds}},
      {100, 5, 0, {LayoutFault::DeadEnds}},
      {100, 4, 0, {}},
      {99, 5, 0, {}},  // too few deals to tell 5% from chance
      {4, 4, 0, {}},
      {4, 4, 1, {LayoutFault::Restart}},
      {200, 200, 3, {LayoutFault::DeadEnds, LayoutFault::Restart}},
  };
  for (const Case& c : cases) {
    DealabilityReport report;
    report.deals = c.deals;
    report.deadEnds = c.deadEnds;
    report.restarts = c.restarts;
    EXPECT_EQ(Faults(CheckDealing(report)), c.expected) << c.deals << "/" << c.deadEnds << "/" << c.restarts;
  }
  // Pack name, level and deal number each have to change the seed, and the same three must give
  // the same seed again. Without the second part a dead end found once could not be dealt again.
  EXPECT_NE(DealSeed("1.Novice", 0, 0), DealSeed("1.Novice", 0, 1));
  EXPECT_NE(DealSeed("1.Novice", 0, 0), DealSeed("1.Novice", 1, 0));
  EXPECT_NE(DealSeed("1.Novice", 0, 0), DealSeed("2.Intermediate", 0, 0));
  EXPECT_EQ(DealSeed("1.Novice", 3, 7), DealSeed("1.Novice", 3, 7));
}

// A layout that passes every other bar but dead-ends often (lone stacks of two) fails on dealability;
// the committed levels beside it pass with the checker's own deals.
TEST(LevelChecker, RealDealsFindDeadEndsInAPack) {
  const auto dir = FreshDir("deadends");
  const PackInfo& novice = AllPacks()[0];
  const auto committed = game::LevelLine::SplitFile(*ReadTextFile(kCommitted / novice.RelativeFile()));
  std::vector<TileAnchor> stacks;
  for (int i = 0; i < 5; ++i) {
    stacks.push_back({0, 0, 4 * i});
    stacks.push_back({1, 0, 4 * i});
  }
  stacks.push_back({0, 4, 0});
  stacks.push_back({1, 4, 0});
  const std::filesystem::path file = dir / "pack.txt";
  {
    std::ofstream out(file, std::ios::trunc);
    out << committed[0] << "\n"
        << committed[1] << "\n"
        << game::LevelLine::Format(LevelLayout::FromAnchors(stacks).ToRows()) << "\n";
  }
  CheckOptions options;  // the checker's own number of deals
  LevelDealing dealing;
  const FileReport report = CheckPackFile(novice, file, options, &dealing);
  ASSERT_EQ(report.levels.size(), 3u);
  const LayoutMetrics& m = report.levels[2];
  EXPECT_TRUE(m.clearing.clearable);
  EXPECT_EQ(m.dealing.deals, kDefaultDeals);
  EXPECT_GE(m.dealing.DeadEndShare(), kMaxDeadEndShare);
  EXPECT_LT(report.levels[0].dealing.DeadEndShare(), kMaxDeadEndShare);
  EXPECT_NEAR(report.WorstDeadEndShare(), m.dealing.DeadEndShare(), 1e-12);
  ASSERT_EQ(report.violations.size(), 2u);
  EXPECT_EQ(report.violations[0].find("level 3: dead ends ("), 0u) << report.violations[0];
  EXPECT_EQ(report.violations[1], "3 levels, the game needs 60");
  // Without the dealer the same file passes the layout bars: they cannot see this.
  EXPECT_EQ(CheckPackFile(novice, file).violations.size(), 1u);
  std::filesystem::remove_all(dir);
}

TEST(LevelView, DrawsHeightMapAndLayers) {
  // The upper tile in row 0 fills columns 1 and 2, which gives the heights 1, 2, 2, 1 and covers
  // both ground tiles, so none of them is free. The last tile has nothing under it: the view draws
  // such a layout without complaint.
  const LevelLayout layout = LevelLayout::FromAnchors({{0, 0, 0}, {0, 0, 2}, {1, 0, 1}, {1, 2, 0}});
  const std::string text = RenderLayout(layout);
  EXPECT_NE(text.find("4 tiles, 2 layers"), std::string::npos);
  EXPECT_NE(text.find("  1221\n"), std::string::npos);  // row 0: the upper tile spans the middle
  EXPECT_NE(text.find("layer 0: 2 tiles, 0 free"), std::string::npos);
  EXPECT_NE(text.find("layer 1: 2 tiles, 2 free"), std::string::npos);
}

// `levels show` takes a level as `mahjong --play` names it and draws the line of that pack.
TEST(LevelsCommand, ShowTakesTheLevelNameOfThePlayOption) {
  struct Case {
    const char* name;
    const char* pack;
    const char* level;
  } cases[] = {{"3:17", "normal/3.Regular", "17"}, {"daily:2:40", "daily/2.dailylv2", "40"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto named = testing_support::RunToolInProcess({"levels", "show", c.name});
    const auto byFile = testing_support::RunToolInProcess({"levels", "show", c.pack, c.level});
    ASSERT_EQ(byFile.code, 0) << byFile.err;
    EXPECT_EQ(named.code, 0) << named.err;
    EXPECT_EQ(named.out, byFile.out);
  }
}

// Packs checked side by side give the report of one at a time, and every pack is told on standard error
// as it is done.
TEST(LevelsCommand, CheckRunsPacksSideBySideWithALinePerPackAndTheSameReport) {
  // Three packs of the committed ones (the others are missing, and told as failing) keep it quick.
  const auto dir = FreshDir("check-jobs");
  const std::set<std::string> copied = {"1.Novice", "2.Intermediate", "3.Regular"};
  for (const PackInfo& pack : AllPacks()) {
    if (!copied.count(pack.name)) continue;
    std::filesystem::create_directories((dir / pack.RelativeFile()).parent_path());
    std::filesystem::copy_file(kCommitted / pack.RelativeFile(), dir / pack.RelativeFile());
  }
  const std::vector<std::string> check = {"levels", "check",        dir.string(), "--deals",
                                          "0",      "--play-deals", "0"};
  auto run = [&](const std::string& jobs) {
    std::vector<std::string> args = check;
    args.insert(args.end(), {"--jobs", jobs});
    return testing_support::RunToolInProcess(args);
  };
  const auto one = run("1");
  const auto several = run("4");
  EXPECT_EQ(one.code, 1) << one.err;  // the missing packs
  EXPECT_EQ(several.code, 1) << several.err;
  EXPECT_NE(one.out.find("normal/3.Regular"), std::string::npos) << one.out;
  EXPECT_EQ(several.out, one.out);
  for (const PackInfo& pack : AllPacks()) {
    const std::string file = pack.RelativeFile().string();
    const std::string line = " " + file + (copied.count(pack.name) ? " ok (" : " FAIL (1) (");
    const std::size_t at = several.err.find(line);
    EXPECT_NE(at, std::string::npos) << pack.name << "\n" << several.err;
    EXPECT_EQ(several.err.find(line, at + 1), std::string::npos) << pack.name << " told twice";
  }
  EXPECT_EQ(std::count(several.err.begin(), several.err.end(), '\n'), 23) << several.err;
  EXPECT_NE(several.err.find("levels check: 23/23 "), std::string::npos) << several.err;
  EXPECT_EQ(run("0").code, 2);
  EXPECT_EQ(RunLevelsCommand({"generate", "--jobs"}), 2);
  std::filesystem::remove_all(dir);
}

TEST(LevelsCommand, ArgumentsAreChecked) {
  const auto run = RunLevelsCommand;
  EXPECT_EQ(ToolCommand::Registry().count("levels"), 1u);
  const std::string novice = (kCommitted / "normal/1.Novice.txt").string();
  EXPECT_EQ(run({}), 2);
  EXPECT_EQ(run({"frobnicate"}), 2);
  EXPECT_EQ(run({"show", novice}), 2);
  EXPECT_EQ(run({"show", novice, "0"}), 1);
  EXPECT_EQ(run({"show", novice, "61"}), 1);
  EXPECT_EQ(run({"show", novice, "2x"}), 1);
  EXPECT_EQ(run({"show", "/nonexistent/pack.txt", "1"}), 1);
  EXPECT_EQ(run({"show", novice, "60"}), 0);
  EXPECT_EQ(run({"show", "1:61"}), 2);
  EXPECT_EQ(run({"show", "daily:4:1"}), 2);
  EXPECT_EQ(run({"check", "--deals"}), 2);
  EXPECT_EQ(run({"check", "--deals", "x"}), 2);
  EXPECT_EQ(run({"check", "--deals", "-1"}), 2);
  EXPECT_EQ(run({"check", "a", "b"}), 2);
  EXPECT_EQ(run({"check", "--frob"}), 2);
  testing::internal::CaptureStdout();
  EXPECT_EQ(run({"check", "/nonexistent/levels", "--deals", "2"}), 1);  // every pack file missing
  EXPECT_NE(testing::internal::GetCapturedStdout().find("with 2 deals per level"), std::string::npos);
}

// A face whose four tiles are one stacked pair and two lone tiles: matching the two lone ones buries the
// face's last tile under its twin, the only other move (the top tile with a lone one) clears.
TEST(LevelPlayers, TheCarefulPlayerNeverBuriesAFaceUnderItsTwinTheRandomOneSometimesDoes) {
  // Each place is a layer and a cell, and a cell is row x 36 + column: 4 x 36 + 6 is row 4, column
  // 6. Tile 1 lies on tile 0, and tiles 2 and 3 stand apart in row 4.
  const std::vector<game::TilePlace> places = {{0, 0}, {1, 0}, {0, 4 * 36}, {0, 4 * 36 + 6}};
  const std::vector<int> faces = {0, 0, 0, 0};
  LevelPlayers players;
  int randomLost = 0, carefulLost = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    LevelRandom random(seed);
    // Both players draw from the same generator, the random one first, so swapping these two lines
    // changes the games played.
    randomLost += players.Play(places, faces, PlayerKind::Random, random) ? 0 : 1;
    carefulLost += players.Play(places, faces, PlayerKind::Careful, random) ? 0 : 1;
  }
  // Three tiles are free at the start, which makes three possible pairs, and only one of them
  // loses. About 20 losses in 60 games are expected, and the bounds leave wide room around that.
  EXPECT_GT(randomLost, 5);  // one move in three loses
  EXPECT_LT(randomLost, 40);
  EXPECT_EQ(carefulLost, 0);
  // Stuck with the last two stacked, the one shuffle is tried and cannot help: two stacked tiles never
  // deal (the game would rebuild the board).
  LevelRandom random(7);
  bool shuffled = false;
  // Now the stacked pair shares one face and the lone pair another. The lone pair is the only
  // move, and after it the two stacked tiles remain.
  const std::vector<int> buried = {0, 0, 1, 1};
  EXPECT_FALSE(players.Play(places, buried, PlayerKind::Random, random, true, &shuffled));
  EXPECT_TRUE(shuffled);
}

// A row A B A B beside two lone tiles of A: matching the lone pair leaves the row with its two free ends
// of different faces, stuck. No tile lies on another, so only a player that looks ahead sees it coming.
TEST(LevelPlayers, TheCarefulPlayerLooksAheadAlongARow) {
  // Tiles 0 to 3 form the row at columns 0, 2, 4 and 6; tiles 4 and 5 are the lone ones in row 4.
  // If the left A goes with a lone A, the row becomes B A B, its two B ends match, and the last
  // two A tiles clear the board.
  const std::vector<game::TilePlace> places = {{0, 0}, {0, 2}, {0, 4}, {0, 6}, {0, 4 * 36}, {0, 4 * 36 + 6}};
  const std::vector<int> faces = {0, 1, 0, 1, 0, 0};
  LevelPlayers players;
  int randomLost = 0, carefulLost = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    LevelRandom random(seed);
    randomLost += players.Play(places, faces, PlayerKind::Random, random) ? 0 : 1;
    carefulLost += players.Play(places, faces, PlayerKind::Careful, random) ? 0 : 1;
  }
  EXPECT_GT(randomLost, 5);  // one first move in three loses
  EXPECT_EQ(carefulLost, 0);
}

// The look-ahead's bit masks judge freedom as the game does, on every board the removals leave.
TEST(LookAhead, FreedomAgreesWithTheGame) {
  const auto lines = game::LevelLine::SplitFile(*ReadTextFile(kCommitted / "normal/20.Artist.txt"));
  for (int level : {0, 29, 59}) {
    const LevelLayout layout = LevelLayout::FromRows(game::LevelLine::Parse(lines[level]).rows);
    std::vector<game::TilePlace> places;
    for (const TileAnchor& a : layout.Anchors()) places.push_back(game::TilePlace::Of(a));
    LookAhead look;
    ASSERT_TRUE(look.Prepare(places));
    game::TileFreedom freedom;
    // Results are stored by tile number and not by position in the shrinking list, so this stays
    // at full size and is read with t.
    std::vector<game::TileJudgement> judged(places.size());
    LevelRandom random(static_cast<std::uint64_t>(level) + 3);
    std::vector<int> list(places.size());
    for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<int>(i);
    int checked = 0;
    // Checks every remaining tile, then drops one at random, free or not, so the boards include
    // ones that no real game would reach. The set of present tiles is rebuilt each round to match
    // the list.
    while (!list.empty()) {
      freedom.Evaluate(places, list, judged);
      LookAhead::Bits present{};
      for (int t : list) LookAhead::Set(present, t);
      for (int t : list) {
        ASSERT_EQ(look.IsFree(present, t), judged[static_cast<std::size_t>(t)].free)
            << level << " tile " << t;
        ++checked;
      }
      list.erase(list.begin() + random.Below(static_cast<int>(list.size())));
    }
    // A board of n tiles gives n(n + 1) / 2 checks, so passing 1000 takes at least 45 tiles. This
    // shows the loop really ran on a board of some size.
    EXPECT_GT(checked, 1000);
  }
  // A board too large to search is refused.
  LookAhead look;
  EXPECT_FALSE(look.Prepare(std::vector<game::TilePlace>(LookAhead::kMaxTiles + 1)));
  EXPECT_FALSE(look.ready());
}

TEST(LevelChecker, CarefulPlayerBar) {
  struct Case {
    int games, cleared;
    bool violation;
  } cases[] = {
      {0, 0, false},  {100, 90, false}, {100, 89, true}, {100, 0, true}, {19, 0, false},  // too few to judge
      {20, 17, true}, {20, 18, false},
  };
  for (const Case& c : cases) {
    PlayReport play;
    play.games = c.games;
    play.carefulCleared = c.cleared;
    const auto v = CheckPlay(play);
    EXPECT_EQ(!v.empty(), c.violation) << c.games << "/" << c.cleared;
    if (!v.empty()) {
      EXPECT_EQ(v[0].fault, LayoutFault::Careless);
    }
  }
}

// The random players' share across packs: falling is fine, a small step back now and then too; a first
// pack that is hard, a large step back, too many steps back and daily packs out of order are not.
TEST(LevelChecker, ClearCurveAcrossPacks) {
  // Builds a report with one made-up level per pack, so that level's share is the pack's share and
  // only the rules across packs can speak. Chapters count from 1 within each kind, hence the - 1
  // for both lists.
  auto reportOf = [](const std::vector<double>& normal, const std::vector<double>& daily, int games = 1000) {
    PackReport report;
    for (const PackInfo& pack : AllPacks()) {
      FileReport f;
      f.pack = pack;
      f.found = true;
      const double share = pack.kind == PackKind::Normal ? normal[static_cast<std::size_t>(pack.chapter - 1)]
                                                         : daily[static_cast<std::size_t>(pack.chapter - 1)];
      LayoutMetrics m;
      m.play.games = games;
      // Rounds to the nearest count, because a product such as 0.94 x 1000 may land just under the
      // whole number and a plain cast would lose a game.
      m.play.randomCleared = static_cast<int>(std::lround(share * games));
      m.play.carefulCleared = games;
      f.levels.push_back(m);
      report.files.push_back(f);
    }
    CheckCurves(report);
    return report.curveViolations;
  };
  std::vector<double> falling;
  // Falls by three points a pack, from 1.0 down to 0.43. Each variant below changes this one
  // curve, so its result can be traced to that change.
  for (int m = 0; m < 20; ++m) falling.push_back(1.0 - 0.03 * m);
  const std::vector<double> daily = {0.95, 0.75, 0.5};
  EXPECT_TRUE(reportOf(falling, daily).empty());

  auto withBreather = falling;
  // The share goes from 0.76 up to 0.78 and falls again to 0.70 at the next pack: one rise of two
  // points is allowed.
  withBreather[9] = withBreather[8] + 0.02;
  EXPECT_TRUE(reportOf(withBreather, daily).empty());

  auto bigStep = falling;
  // Index 12 is the pack of chapter 13. It rises from 0.67 to 0.72, and five points are too many
  // even for a single step.
  bigStep[12] = bigStep[11] + 0.05;
  const auto big = reportOf(bigStep, daily);
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(big[0].find("normal/13.RainbowB after normal/12.RegularB: random players clear more"), 0u)
      << big[0];

  auto zigzag = falling;
  // Five rises of two points, each small enough to pass alone. Only one violation comes out, and
  // it names the last of them, index 19, which is chapter 20.
  for (int m : {3, 7, 11, 15, 19})
    zigzag[static_cast<std::size_t>(m)] = zigzag[static_cast<std::size_t>(m - 1)] + 0.02;
  const auto zig = reportOf(zigzag, daily);
  ASSERT_EQ(zig.size(), 1u);
  EXPECT_NE(zig[0].find("normal/20.Artist after normal/19.Designer"), std::string::npos) << zig[0];

  // Rises within the measure's noise are no steps back, however many.
  std::vector<double> flat(20, 0.7);
  // Every second pack is half a point higher, which makes nine rises in all, more than the five
  // that fail above. The first pack is set to 1.0 because a hard first pack would be a violation
  // of its own.
  for (std::size_t m = 1; m < flat.size(); m += 2) flat[m] = 0.705;
  flat[0] = 1.0;
  EXPECT_TRUE(reportOf(flat, daily).empty());

  auto hardStart = falling;
  // Lowering every pack by the same amount leaves the steps between them unchanged, so only the
  // rule for the first pack can fail.
  for (double& share : hardStart) share -= 0.1;
  const auto hard = reportOf(hardStart, daily);
  ASSERT_EQ(hard.size(), 1u);
  EXPECT_EQ(hard[0].find("normal/1.Novice: random players clear 90.0%"), 0u) << hard[0];

  // The second and third daily shares change places, so the later pack is the easier one.
  const auto days = reportOf(falling, {0.95, 0.5, 0.75});
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(days[0].find("daily/3.dailylv3 after daily/2.dailylv2: random players clear no fewer"), 0u)
      << days[0];
}

// The quick form of the difficulty figure on the committed packs: a sample of levels, few games. Every
// board of the first mode clears; the last mode and the hard daily puzzles ask for thought.
TEST(LevelPacks, CommittedPacksGetHarderModeByMode) {
  auto sampledShare = [](const std::string& file, const std::string& name) {
    const auto lines = game::LevelLine::SplitFile(*ReadTextFile(kCommitted / file));
    LevelPlayers players;
    PlayReport total;
    // Takes indices 4, 15, 26, 37, 48 and 59 of a pack of 60, so the sample reaches from the early
    // levels to the very last.
    for (std::size_t level = 4; level < lines.size(); level += 11) {
      const LevelLayout layout = LevelLayout::FromRows(game::LevelLine::Parse(lines[level]).rows);
      const int index = static_cast<int>(level);
      const PlayReport r = players.Measure(layout, 2, 8, PlayDealSeed(name, index), PlaySeed(name, index));
      // Adds up counts and not shares, so the result is weighted by games. At 2 deals of 8 games
      // each, six levels give 96 games.
      total.games += r.games;
      total.randomCleared += r.randomCleared;
      total.carefulCleared += r.carefulCleared;
    }
    return total;
  };
  const PlayReport novice = sampledShare("normal/1.Novice.txt", "1.Novice");
  const PlayReport mania = sampledShare("normal/10.Mania.txt", "10.Mania");
  const PlayReport artist = sampledShare("normal/20.Artist.txt", "20.Artist");
  const PlayReport hardDays = sampledShare("daily/3.dailylv3.txt", "3.dailylv3");
  // An exact comparison is meant here: a single lost game would bring the share below 1.0.
  EXPECT_EQ(novice.RandomShare(), 1.0);
  EXPECT_LT(mania.RandomShare(), 0.97);
  EXPECT_LT(artist.RandomShare(), mania.RandomShare());
  EXPECT_LT(artist.RandomShare(), 0.8);
  EXPECT_LT(hardDays.RandomShare(), 0.8);
  for (const PlayReport* r : {&novice, &mania, &artist, &hardDays}) EXPECT_GE(r->CarefulShare(), 0.9);
}

TEST(LevelPlayers, BoardsWithOneFacePerPairClearWhateverThePlayerDoes) {
  const auto lines = game::LevelLine::SplitFile(*ReadTextFile(kCommitted / "normal/2.Intermediate.txt"));
  for (int level : {0, 59}) {
    const LevelLayout layout = LevelLayout::FromRows(game::LevelLine::Parse(lines[level]).rows);
    // With no more than two tiles for each face, every pair can have a face to itself. No move can
    // then take a tile that another pair needs, which is why even the random player must clear all
    // 2 x 5 = 10 games.
    ASSERT_LE(layout.TileCount(), 2u * LevelPlayers::kThemeFaces);
    LevelPlayers players;
    const PlayReport report = players.Measure(layout, 2, 5, 11, 12);
    EXPECT_EQ(report.games, 10);
    EXPECT_EQ(report.randomCleared, 10) << level;
    EXPECT_EQ(report.carefulCleared, 10) << level;
    EXPECT_EQ(report.randomStuck, 0);
  }
}

TEST(LevelPlayers, AFullBoardWithFacesDealtTwiceCanBeLostAndAShuffleRescues) {
  // The hardest board of the last mode (the smallest random share of the committed pack).
  const auto lines = game::LevelLine::SplitFile(*ReadTextFile(kCommitted / "normal/20.Artist.txt"));
  LevelPlayers players;
  PlayReport total;
  // The last ten levels, each with 2 deals of 10 games, which makes the 200 games expected below.
  for (int level = 50; level < 60; ++level) {
    const LevelLayout layout = LevelLayout::FromRows(game::LevelLine::Parse(lines[level]).rows);
    const PlayReport r =
        players.Measure(layout, 2, 10, PlayDealSeed("20.Artist", level), PlaySeed("20.Artist", level));
    total.games += r.games;
    total.randomCleared += r.randomCleared;
    total.randomStuck += r.randomStuck;
    total.rescued += r.rescued;
    total.carefulCleared += r.carefulCleared;
    // Each random game ends either cleared or stuck. A rescued game stays counted as stuck and is
    // not moved to the cleared ones, so rescues can never exceed the stuck games.
    EXPECT_EQ(r.randomCleared + r.randomStuck, r.games);
    EXPECT_LE(r.rescued, r.randomStuck);
  }
  EXPECT_EQ(total.games, 200);
  EXPECT_GT(total.randomStuck, 0);
  EXPECT_GT(total.rescued, 0);
  EXPECT_GE(total.carefulCleared, total.randomCleared);
}

TEST(LevelsCommand, CheckDrawsTheDifficultyCurveAsAPng) {
  const auto dir = FreshDir("plot");
  const std::filesystem::path png = dir / "curve.png";
  EXPECT_EQ(RunLevelsCommand({"check", "--players", "x"}), 2);
  EXPECT_EQ(RunLevelsCommand({"check", "--play-deals"}), 2);
  EXPECT_EQ(RunLevelsCommand({"check", "--plot"}), 2);
  testing::internal::CaptureStdout();
  // No real deals, one play deal and one player keep a run over all packs short while still giving
  // every pack a point to draw.
  const int code = RunLevelsCommand({"check", kCommitted.string(), "--deals", "0", "--play-deals", "1",
                                     "--players", "1", "--plot", png.string()});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0) << out;
  EXPECT_NE(out.find("random mean/min/max"), std::string::npos);
  EXPECT_NE(out.find("normal/20.Artist"), std::string::npos);
  EXPECT_NE(out.find("difficulty plot written to"), std::string::npos);
  const auto bytes = ReadTextFile(png);
  ASSERT_TRUE(bytes);
  // The PNG signature takes 8 bytes and the IHDR chunk 25, so anything up to 33 bytes could hold
  // no image data. It also keeps the fixed offsets below within the text.
  ASSERT_GT(bytes->size(), 33u);
  EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes->substr(12, 4), "IHDR");
  // PNG stores numbers with the high byte first. The cast to unsigned char keeps bytes from 0x80
  // up from being extended with sign bits. Width starts at byte 16, after the signature, the chunk
  // length and the chunk type, and height follows at 20.
  auto big32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>((*bytes)[at + i]);
    return v;
  };
  EXPECT_EQ(big32(16), 960u);
  EXPECT_EQ(big32(20), 540u);
  // The closing chunk has no data, so the file ends with its four-letter type and a four-byte
  // checksum.
  EXPECT_EQ(bytes->substr(bytes->size() - 8, 4), "IEND");
  // With the players off there is nothing to draw: a clear error, no file.
  testing::internal::CaptureStdout();
  const std::filesystem::path none = dir / "none.png";
  EXPECT_EQ(RunLevelsCommand(
                {"check", kCommitted.string(), "--deals", "0", "--play-deals", "0", "--plot", none.string()}),
            1);
  // The text is not needed, but the capture has to be ended so that stdout is restored for the
  // tests that follow.
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(std::filesystem::exists(none));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tools::levels
