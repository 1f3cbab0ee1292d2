// The board state without views: taps and takes, undo across a shuffle, hints, the free-pair count, the
// odd tile's leaving, and the save record's round trip and refusal.
#include "game/rules/BoardState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/store/JsonRecord.h"

namespace game {
namespace {

// Tiles on layer 0, row 0 at the given columns, numbered in that order, with the given faces.
BoardState Row(const std::vector<int>& columns, const std::vector<int>& faces) {
  std::vector<TileAnchor> anchors;
  for (int c : columns) anchors.push_back({0, 0, c});
  BoardState s;
  s.Lay(anchors);
  for (size_t i = 0; i < faces.size(); ++i) s.SetFace(static_cast<int>(i), faces[i]);
  return s;
}

LevelRows Rows(const std::vector<std::pair<int, LevelRow>>& fields) {
  LevelRows rows(144);
  for (const auto& [field, row] : fields) rows[static_cast<size_t>(field)] = row;
  return rows;
}

// A dealt board of two layers (a 4-tile row under a 2-tile row), dealt with a fixed seed.
BoardState Dealt(const LevelRows& rows, std::uint64_t seed = 3) {
  BoardState s;
  s.Lay(LevelLayout::FromRows(rows));
  Dealer dealer;
  engine::Random random(seed);
  s.DealNew(42, dealer, random);
  return s;
}

const LevelRows kTwoLayers = Rows({{0, {1, 0, 1, 0, 1, 0, 1}}, {16, {0, 1, 0, 1}}});

TEST(BoardState, TakeAcceptsOnlyTwoFreeTilesOfOneFaceOnTheBoard) {
  // Columns 0 2 4 6 in a row: the two ends are free, the middle ones have a neighbour on both sides.
  BoardState s = Row({0, 2, 4, 6}, {5, 7, 7, 5});
  ASSERT_EQ(s.FreePairs(), 1);
  struct Case {
    const char* what;
    int a, b;
  } refused[] = {
      {"a blocked tile", 1, 2}, {"two faces", 0, 1}, {"one tile twice", 0, 0}, {"no such tile", 0, 9}};
  for (const Case& c : refused) {
    EXPECT_FALSE(s.Take(c.a, c.b)) << c.what;
    EXPECT_EQ(s.OnBoard(), (std::vector<int>{0, 1, 2, 3})) << c.what;
    EXPECT_TRUE(s.Taken().empty()) << c.what;
  }
  ASSERT_TRUE(s.Take(3, 0));
  EXPECT_EQ(s.OnBoard(), (std::vector<int>{1, 2}));
  EXPECT_EQ(s.Taken(), (std::vector<BoardState::Pair>{{3, 0}}));
  EXPECT_TRUE(s.IsFree(1) && s.IsFree(2)) << "the pair's neighbours are free once it is gone";
  EXPECT_FALSE(s.Take(3, 0)) << "a pair already taken";
  ASSERT_TRUE(s.Take(1, 2));
  EXPECT_TRUE(s.Cleared());
  EXPECT_EQ(s.FreePairs(), 0);
  EXPECT_FALSE(s.Stuck()) << "a cleared board is not stuck";
}

TEST(BoardState, TapsSelectKeepReplaceAndTake) {
  BoardState s = Row({0, 2, 4, 6, 10, 12}, {5, 7, 7, 5, 5, 5});
  using Tap = BoardState::Tap;
  EXPECT_EQ(s.TapTile(1), Tap::Ignored) << "a blocked tile";
  EXPECT_EQ(s.Selected(), -1);
  EXPECT_EQ(s.TapTile(0), Tap::Selected);
  EXPECT_EQ(s.TapTile(0), Tap::Kept);
  EXPECT_EQ(s.Selected(), 0);
  EXPECT_EQ(s.TapTile(3), Tap::Taken);
  EXPECT_EQ(s.Selected(), -1);
  EXPECT_EQ(s.Taken(), (std::vector<BoardState::Pair>{{0, 3}}));
  EXPECT_EQ(s.TapTile(1), Tap::Selected);
  EXPECT_EQ(s.TapTile(4), Tap::Replaced) << "another face";
  EXPECT_EQ(s.Selected(), 4);
  EXPECT_EQ(s.TapTile(3), Tap::Ignored) << "a tile taken already";
}

TEST(BoardState, UndoDropsTheSelectionFirstAndPutsPairsBackAcrossAShuffle) {
  BoardState s = Dealt(kTwoLayers);
  ASSERT_EQ(s.TileCount(), 6);
  ASSERT_EQ(s.DealtPairs().size(), 3u);
  const auto [a, b] = s.DealtPairs()[0];
  ASSERT_TRUE(s.Take(a, b));
  const int faceOfPair = s.Face(a);
  const std::vector<int> boardBefore = s.OnBoard();

  Dealer dealer;
  engine::Random random(11);
  s.Shuffle(42, dealer, random);
  EXPECT_TRUE(s.ShuffleUsed());
  EXPECT_EQ(s.OnBoard(), boardBefore) << "a shuffle deals faces, it moves no tile";
  EXPECT_EQ(s.Taken().size(), 1u);

  // A pending selection goes first, the pair only with the second undo.
  int free = -1;
  for (int t : s.OnBoard()) {
    if (s.IsFree(t)) free = t;
  }
  ASSERT_EQ(s.TapTile(free), BoardState::Tap::Selected);
  EXPECT_EQ(s.Undo(), (std::vector<int>{free}));
  EXPECT_EQ(s.Selected(), -1);
  EXPECT_EQ(s.OnBoard(), boardBefore);

  EXPECT_EQ(s.Undo(), (std::vector<int>{a, b}));
  EXPECT_TRUE(s.Taken().empty());
  EXPECT_EQ(s.OnBoard().size(), 6u);
  EXPECT_EQ(s.OnBoard()[4], a) << "a pair put back goes to the end of the board";
  EXPECT_EQ(s.Face(a), faceOfPair);
  EXPECT_EQ(s.Face(b), faceOfPair);
  EXPECT_TRUE(s.ShuffleUsed()) << "undo does not give the shuffle back";
  EXPECT_TRUE(s.Take(a, b)) << "the pair can be taken again";
  EXPECT_TRUE(s.Undo().size() == 2 && s.Undo().empty()) << "nothing left to undo";
}

TEST(BoardState, HintsAFreePairOfOneFaceAndATapOutsideEndsIt) {
  BoardState s = Row({0, 4, 8, 12, 20, 24}, {5, 5, 6, 6, 9, 1});
  engine::Random random(5);
  ASSERT_TRUE(s.Hint(random));
  ASSERT_EQ(s.Hinted().size(), 2u);
  EXPECT_EQ(s.Face(s.Hinted()[0]), s.Face(s.Hinted()[1]));
  // A second hint finds the other pair, never the tiles hinted already.
  ASSERT_TRUE(s.Hint(random));
  ASSERT_EQ(s.Hinted().size(), 4u);
  EXPECT_FALSE(s.Hint(random)) << "every free pair is hinted";
  EXPECT_EQ(s.Hinted().size(), 4u);
  // A hinted tile keeps the hint; a tap outside it ends it.
  s.TapTile(s.Hinted()[0]);
  EXPECT_EQ(s.Hinted().size(), 4u);
  s.TapTile(4);
  EXPECT_TRUE(s.Hinted().empty());

  BoardState none = Row({0, 4}, {5, 6});
  EXPECT_FALSE(none.Hint(random));
  EXPECT_TRUE(none.Hinted().empty());
}

TEST(BoardState, TheFreePairCountIsThePairsOfFreeTilesOfOneFace) {
  struct Case {
    const char* what;
    std::vector<int> columns, faces;
    int pairs;
  } cases[] = {
      {"two apart", {0, 10}, {5, 5}, 1},
      {"three of a face", {0, 10, 20}, {5, 5, 5}, 3},
      {"four of a face", {0, 10, 20, 30}, {5, 5, 5, 5}, 6},
      {"two faces, two each", {0, 10, 20, 30}, {5, 5, 7, 7}, 2},
      {"a row: the middle twins are blocked", {0, 2, 4, 6}, {5, 7, 7, 5}, 1},
      {"a row: each end's twin is blocked", {0, 2, 4, 6}, {5, 7, 5, 7}, 0},
  };
  for (const Case& c : cases) {
    BoardState s = Row(c.columns, c.faces);
    EXPECT_EQ(s.FreePairs(), c.pairs) << c.what;
    EXPECT_EQ(s.Stuck(), c.pairs == 0) << c.what;
  }
}

TEST(BoardState, AnOddTileLeavesTheBoardAndTheNumbersAfterItMoveDown) {
  BoardState s = Dealt(Rows({{0, {1, 0, 1, 0, 1}}}));
  EXPECT_EQ(s.TileCount(), 2);
  EXPECT_EQ(s.OnBoard(), (std::vector<int>{0, 1}));
  ASSERT_EQ(s.DealtPairs().size(), 1u);
  const auto [a, b] = s.DealtPairs()[0];
  const std::vector<int> faces = s.Faces();

  // A deal naming a tile the board does not have is refused and changes nothing.
  Dealer dealer;
  engine::Random random(1);
  const DealResult refused = s.Deal({0, 2}, {}, 42, dealer, random);
  EXPECT_TRUE(refused.suits.empty());
  ASSERT_EQ(refused.log.size(), 1u);
  EXPECT_NE(refused.log[0].find("tile 2"), std::string::npos) << refused.log[0];
  EXPECT_EQ(s.Faces(), faces);
  EXPECT_EQ(s.DealtPairs().size(), 1u);
  EXPECT_TRUE(s.Take(a, b));
}

TEST(BoardState, TheSaveRecordRoundTripsThroughItsText) {
  BoardState s = Dealt(kTwoLayers, 9);
  const auto [a, b] = s.DealtPairs()[0];
  ASSERT_TRUE(s.Take(a, b));
  s.SetRedealTimes(4);
  s.BeginShuffle();
  const BoardSave record = s.Record(1, "Classic", 17);
  EXPECT_TRUE(record.IsGame(1, "Classic", 17));

  BoardSave read;
  ASSERT_TRUE(engine::FromJsonText(engine::ToJsonText(record), read));
  std::string error;
  const std::optional<BoardState> back = BoardState::FromRecord(read, kTwoLayers, 42, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->OnBoard(), s.OnBoard());
  EXPECT_EQ(back->Faces(), s.Faces());
  EXPECT_EQ(back->Taken(), s.Taken());
  EXPECT_EQ(back->DealtPairs(), s.DealtPairs());
  EXPECT_EQ(back->FreePairs(), s.FreePairs());
  EXPECT_TRUE(back->ShuffleUsed());
  EXPECT_EQ(back->RedealTimes(), 4);
  for (int t = 0; t < s.TileCount(); ++t) EXPECT_EQ(back->Anchor(t), s.Anchor(t));
  BoardState undone = *back;
  EXPECT_EQ(undone.Undo(), (std::vector<int>{a, b})) << "the taken pairs come back ready for undo";
}

TEST(BoardState, ABadSaveRecordIsRefusedWithItsReasonAndTheBoardStays) {
  BoardState s = Dealt(kTwoLayers);
  const auto [a, b] = s.DealtPairs()[0];
  ASSERT_TRUE(s.Take(a, b));
  const BoardSave good = s.Record(0, "Classic", 1);
  struct Case {
    const char* what;
    std::function<void(BoardSave&)> spoil;
    const char* reason;
  } cases[] = {
      {"a tile off the layout", [](BoardSave& r) { r.tiles[1] = 9; }, "lies off the level's layout"},
      {"a face out of range", [](BoardSave& r) { r.tiles[3] = 99; }, "has no such face"},
      {"a taken pair of two faces",
       [&](BoardSave& r) {
         for (int t = 1; t < r.TileCount(); ++t) {
           if (r.Face(t) != r.Face(0)) r.removed = {0, t};
         }
       },
       "pairs two different faces"},
      {"a tile taken twice",
       [](BoardSave& r) { r.removed.insert(r.removed.end(), r.removed.begin(), r.removed.end()); },
       "takes a tile twice"},
      {"a tile number out of range",
       [](BoardSave& r) {
         r.removed = {0, 40};
       },
       "out of range"},
      {"an empty tile list", [](BoardSave& r) { r.tiles.clear(); }, "empty or cut short"},
      {"a negative budget", [](BoardSave& r) { r.redealTimes = -1; }, "negative"},
  };
  for (const Case& c : cases) {
    BoardSave bad = good;
    c.spoil(bad);
    const BoardSave handed = bad;
    std::string error;
    EXPECT_FALSE(BoardState::FromRecord(bad, kTwoLayers, 42, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(engine::ToJsonText(bad), engine::ToJsonText(handed))
        << c.what << ": the record is left as it was";
  }
  // The board in play is untouched by any refusal.
  EXPECT_EQ(engine::ToJsonText(s.Record(0, "Classic", 1)), engine::ToJsonText(good));
  EXPECT_TRUE(BoardState::FromRecord(good, kTwoLayers, 42));
}

}  // namespace
}  // namespace game
