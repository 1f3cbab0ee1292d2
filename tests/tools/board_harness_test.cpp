// The tools' headless board: starting levels with seeds, dealing one board again and again the way the
// level checker does, restarts, and the data directory it keeps away from the player's.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "engine/platform/Paths.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/rules/LevelLayout.h"
#include "tools/board/BoardHarness.h"
#include "tools/levels/LevelDealing.h"

namespace tools::board {
namespace {

using game::LevelLayout;
using game::TileAnchor;
using Place = std::tuple<int, int, int>;  // layer, row, column

std::vector<std::pair<Place, Place>> PairPlaces(const DealOutcome& outcome) {
  std::vector<std::pair<Place, Place>> out;
  for (auto [a, b] : outcome.pairs) {
    out.push_back({{a->mLayer, a->mRowindex, a->mColumnindex}, {b->mLayer, b->mRowindex, b->mColumnindex}});
  }
  return out;
}

game::LevelRows Rows(const std::vector<TileAnchor>& tiles) {
  return LevelLayout::FromAnchors(tiles).ToRows();
}

// Three lone stacks of two: the dealer often takes two tops and then the two tiles under them, leaving a
// top over its base as the only free tile.
const std::vector<TileAnchor> kThreeStacks = {{0, 0, 0}, {1, 0, 0},  {0, 0, 6},
                                              {1, 0, 6}, {0, 0, 12}, {1, 0, 12}};
const std::vector<TileAnchor> kStackedPair = {{0, 0, 0}, {1, 0, 0}};
const std::vector<TileAnchor> kRowOfFour = {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}};

HarnessOptions Bare() {
  HarnessOptions options;
  options.bareTiles = true;
  options.logFilter = engine::LogLevel::Error;
  return options;
}

TEST(BoardHarness, ValidatesModesChaptersAndLevels) {
  BoardHarness harness(Bare());
  EXPECT_EQ(harness.ChapterCount(Define::GameMode::normal), 20);
  EXPECT_EQ(harness.ChapterCount(Define::GameMode::daily), 3);
  EXPECT_EQ(harness.LevelCount(Define::GameMode::normal, 1), 60);
  EXPECT_EQ(harness.LevelCount(Define::GameMode::daily, 3), 124);
  EXPECT_EQ(harness.LevelCount(Define::GameMode::normal, 21), 0);
  struct Case {
    Define::GameMode kind;
    int chapter, level;
    const char* fault;  // empty: valid
  } cases[] = {
      {Define::GameMode::normal, 1, 1, ""},
      {Define::GameMode::normal, 20, 60, ""},
      {Define::GameMode::daily, 3, 124, ""},
      {Define::GameMode::normal, 0, 1, "mode must be from 1 to 20, not 0"},
      {Define::GameMode::normal, 21, 1, "mode must be from 1 to 20, not 21"},
      {Define::GameMode::daily, 4, 1, "daily chapter must be from 1 to 3, not 4"},
      {Define::GameMode::normal, 5, 0, "level must be from 1 to 60 in mode 5, not 0"},
      {Define::GameMode::normal, 5, 61, "level must be from 1 to 60 in mode 5, not 61"},
      {Define::GameMode::daily, 2, 125, "level must be from 1 to 124 in daily chapter 2, not 125"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(harness.ValidateLevel(c.kind, c.chapter, c.level), c.fault) << c.chapter << ":" << c.level;
  }
}

TEST(BoardHarness, RunsOnATemporaryDataDirectoryAndRemovesIt) {
  engine::Paths::SetDataDirOverride({});
  const std::filesystem::path usual = engine::Paths::DataDir();
  std::filesystem::path used;
  {
    BoardHarness harness(Bare());
    used = harness.dataDir();
    EXPECT_NE(used, usual);
    EXPECT_EQ(engine::Paths::DataDir(), used);
    EXPECT_TRUE(std::filesystem::is_directory(used));
    harness.StartLevel(Define::GameMode::normal, 1, 1, 1);  // the stores open and save there
  }
  EXPECT_FALSE(std::filesystem::exists(used));
  EXPECT_EQ(engine::Paths::DataDir(), usual);
}

TEST(BoardHarness, TemplateAndBareTilesDealTheSameBoardForASeed) {
  std::vector<std::pair<Place, Place>> pairs[2];
  std::vector<int> suits[2];
  for (int bare = 0; bare < 2; ++bare) {
    HarnessOptions options = Bare();
    options.bareTiles = bare == 1;
    BoardHarness harness(options);
    const DealOutcome outcome = harness.StartLevel(Define::GameMode::normal, 12, 40, 777);
    EXPECT_FALSE(outcome.restarted);
    pairs[bare] = PairPlaces(outcome);
    for (UIMahjong* t : harness.game().uiMjList) suits[bare].push_back(t->mSuit);
    EXPECT_EQ(outcome.pairs.size() * 2, harness.game().uiMjList.size());
    // Template tiles carry their view parts; bare tiles have none.
    EXPECT_EQ(harness.game().uiMjList.front()->mFace.get() != nullptr, bare == 0);
  }
  EXPECT_EQ(pairs[0], pairs[1]);
  EXPECT_EQ(suits[0], suits[1]);
}

// The checker deals one set of tiles many times; each deal must be the deal a fresh game makes with that
// seed, or its figures would not be the game's.
TEST(BoardHarness, DealingAgainMatchesAFreshGameWithTheSameSeed) {
  BoardHarness harness(Bare());
  const std::uint64_t seeds[] = {3, 99, 123456789};
  std::vector<std::vector<std::pair<Place, Place>>> fresh;
  for (std::uint64_t seed : seeds) {
    fresh.push_back(PairPlaces(harness.StartLevel(Define::GameMode::daily, 3, 100, seed)));
  }
  const std::vector<UIMahjong*> tiles = harness.game().uiMjList;
  for (std::size_t i = 0; i < 3; ++i) {
    const DealOutcome again = harness.DealAgain(tiles, seeds[i]);
    EXPECT_EQ(PairPlaces(again), fresh[i]) << seeds[i];
    EXPECT_EQ(again.redeals, 0);
  }
  EXPECT_NE(fresh[0], fresh[1]);
  // A board built from the same rows deals the same way too.
  const game::LevelRows rows = harness.game().mjList;
  EXPECT_EQ(PairPlaces(harness.BuildBoard(rows, seeds[2])), fresh[2]);
}

TEST(BoardHarness, ARestartIsReportedPerDealAndCancelled) {
  BoardHarness harness(Bare());
  for (int round = 0; round < 2; ++round) {  // the report's flag stays set; each deal is judged alone
    const DealOutcome stacked = harness.BuildBoard(Rows(kStackedPair), 1);
    EXPECT_TRUE(stacked.restarted);
    EXPECT_TRUE(stacked.firstAttemptDeadEnd());
    EXPECT_EQ(stacked.redeals, UIGame::kRedealBudget - 1);
  }
  const DealOutcome row = harness.BuildBoard(Rows(kRowOfFour), 1);
  EXPECT_FALSE(row.restarted);
  EXPECT_EQ(row.redeals, 0);
  EXPECT_EQ(row.pairs.size(), 2u);
  // The rebuild the stacked pair asked for was cancelled: the row stays on the board.
  const std::vector<UIMahjong*> tiles = harness.game().uiMjList;
  harness.RunSeconds(3);
  EXPECT_EQ(harness.game().uiMjList, tiles);
  EXPECT_FALSE(harness.FinishRestart().has_value());  // nothing pending from a level start
}

TEST(LevelDealing, CountsDeadEndsAndRestartsOverSeededDeals) {
  levels::LevelDealing dealing;  // the game's dealer alone, no scene
  auto seed = [](int k) { return static_cast<std::uint64_t>(1000 + k); };
  const auto row = dealing.Sample(LevelLayout::FromAnchors(kRowOfFour), 20, seed);
  EXPECT_EQ(row.deals, 20);
  EXPECT_EQ(row.deadEnds, 0);
  EXPECT_EQ(row.restarts, 0);

  const auto stacked = dealing.Sample(LevelLayout::FromAnchors(kStackedPair), 3, seed);
  EXPECT_EQ(stacked.deadEnds, 3);
  EXPECT_EQ(stacked.restarts, 3);
  EXPECT_EQ(stacked.mostRedeals, UIGame::kRedealBudget - 1);

  const LevelLayout stacks = LevelLayout::FromAnchors(kThreeStacks);
  const auto sample = dealing.Sample(stacks, 60, seed);
  EXPECT_GT(sample.deadEnds, 5);  // about one deal in three
  EXPECT_LT(sample.deadEnds, 40);
  EXPECT_EQ(sample.restarts, 0);
  EXPECT_EQ(dealing.Sample(stacks, 60, seed).deadEnds, sample.deadEnds);  // the seeds decide
  const auto early = dealing.Sample(stacks, 60, seed, 2);
  EXPECT_EQ(early.deadEnds, 2);
  EXPECT_LT(early.deals, 60);

  // An odd layout is built anew for every deal and still deals all its pairs.
  const auto odd = dealing.Sample(LevelLayout::FromAnchors({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}), 5, seed);
  EXPECT_EQ(odd.deals, 5);
  EXPECT_EQ(odd.deadEnds, 0);
}

}  // namespace
}  // namespace tools::board
