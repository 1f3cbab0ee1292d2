#include <algorithm>
#include <map>

#include "engine/platform/Random.h"
#include "game/board/ThemeFaces.h"
#include "game/progress/DataGameUser.h"
#include "tests/game/BoardFixture.h"

using engine::LogLevel;

namespace {
// After CheckMask a tile's partner list ends with the tile itself. This works on a copy and drops
// that last entry, leaving the blockers in the order they were recorded. The empty test keeps
// back() from being called on a tile without partners.
std::vector<UIMahjong*> Blockers(UIMahjong* t) {
  std::vector<UIMahjong*> b = t->uiMjPartner;
  if (!b.empty() && b.back() == t) b.pop_back();
  return b;
}
}  // namespace

// A tile is free while nothing covers it and at most one side has a neighbour. A lone side
// neighbour is still recorded as a blocker although the tile stays free.
TEST_F(BoardFixture, FreedomRuleBlockingCasesAndBlockerOrder) {
  struct Case {
    const char* what;
    std::vector<std::array<int, 3>> others;  // layer, row, column
    bool free;
    // The order is left, right, then cover, whatever order the list has: the case that lists top,
    // right, left expects 2, 1, 0.
    std::vector<int> blockers;  // indexes into others, in recorded order
  } cases[] = {
      {"alone", {}, true, {}},
      {"left neighbour only", {{0, 4, 8}}, true, {0}},
      {"right neighbour only", {{0, 4, 12}}, true, {0}},
      {"both sides", {{0, 4, 8}, {0, 4, 12}}, false, {0, 1}},
      {"left one row up, right one row down", {{0, 3, 8}, {0, 5, 12}}, false, {0, 1}},
      {"covered one column right, one row down", {{1, 5, 11}}, false, {0}},
      {"higher layer two columns away", {{1, 4, 12}}, true, {}},
      {"sides and cover, order left right top", {{1, 4, 10}, {0, 4, 12}, {0, 4, 8}}, false, {2, 1, 0}},
      {"cover two layers up", {{2, 3, 9}}, false, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIMahjong* t = Tile(0, 4, 10);
    std::vector<UIMahjong*> list{t}, others;
    for (auto [l, r, col] : c.others) {
      others.push_back(Tile(l, r, col));
      list.push_back(others.back());
    }
    game->CheckMask(list);
    EXPECT_EQ(t->mCanMatch, c.free);
    EXPECT_EQ(t->Tint(), c.free ? UIMahjong::kFree : UIMahjong::kBlocked);
    std::vector<UIMahjong*> expected;
    for (int i : c.blockers) expected.push_back(others[i]);
    EXPECT_EQ(Blockers(t), expected);
    EXPECT_EQ(t->uiMjPartner.back(), t);
    for (UIMahjong* m : list) m->node()->Destroy();
    host.RunFrames(1);
  }
}

// CheckMask judges tiles only against the list it is given, so a tile that still exists but is
// left out of the list blocks nothing.
TEST_F(BoardFixture, ASubListIgnoresTilesOutsideIt) {
  UIMahjong* below = Tile(0, 4, 10);
  UIMahjong* above = Tile(1, 4, 10);
  game->CheckMask({below, above});
  EXPECT_FALSE(below->mCanMatch);
  game->CheckMask({below});  // the dealer's view once `above` is dealt
  EXPECT_TRUE(below->mCanMatch);
}

TEST_F(BoardFixture, SetMjSuitWrapsByOneLessThanTheFaceCount) {
  UIMahjong* t = Tile(0, 0, 0);
  const int f = static_cast<int>(t->mMahjongSuitList.size());
  ASSERT_GE(f, 36);
  // Ids up to f - 1 are kept and higher ones are taken modulo f - 1. With 36 faces, 35 stays 35,
  // while 36 gives 1, 70 gives 0 and 41 gives 6.
  struct {
    int suitid, face;
  } cases[] = {{0, 0}, {f - 1, f - 1}, {f, 1}, {2 * f - 2, 0}, {f + 5, 6}};
  for (auto c : cases) {
    t->SetMjSuit(c.suitid);
    EXPECT_EQ(t->mSuit, c.face) << c.suitid;
    EXPECT_EQ(t->FaceSprite(), t->mMahjongSuitList[c.face]);
  }
}

TEST_F(BoardFixture, AutoScaleBoundsIgnoreLayersAndOneTileBoardsScaleUp) {
  game::LevelRows rows(144);
  rows[0] = {1};            // layer 0 row 0
  // A row's index is layer x 16 + row, so this is index 79.
  rows[16 * 4 + 15] = {1};  // layer 4 row 15
  game->CreatBoard(rows);
  // Layers are counted by use, not by the highest index: layers 0 and 4 make 2, which adds one
  // step of 9 to each side.
  EXPECT_EQ(game->mTotalLayers, 2);
  // 16 rows fit: height 180 + 55 x 15 + 9, width 90 + 9.
  EXPECT_NEAR(game->mScale, std::min(720.0 / 99, 1000.0 / 1014), 1e-5);
  EXPECT_NEAR(game->mBoard->localScale.x, game->mScale, 1e-6);

  game->RecycleAllMj();
  // The layer count is cleared by hand, because it feeds the board's size and the next board has
  // to start from zero.
  game->mTotalLayers = 0;
  game::LevelRows one(144);
  one[3] = {0, 0, 1};
  game->CreatBoard(one);
  EXPECT_NEAR(game->mScale, 1000.0 / 180, 1e-4);  // min(720 / 90, 1000 / 180)
  EXPECT_EQ(game->uiMjList.size(), 0u);           // a single tile is an odd tile: it leaves the board
}

TEST_F(BoardFixture, TwoFreeTilesArePairZeroAndFourInARowDealOutsideIn) {
  game::LevelRows two(144);
  two[0] = {1, 0, 1};
  game->CreatBoard(two);
  ASSERT_EQ(game->uiMjList.size(), 2u);
  EXPECT_EQ(game->uiMjList[0]->mSuit, 0);
  EXPECT_EQ(game->uiMjList[1]->mSuit, 0);

  game->RecycleAllMj();
  game->mTotalLayers = 0;
  game::LevelRows row(144);
  row[2] = {1, 0, 1, 0, 1, 0, 1};  // columns 0, 2, 4, 6: created right to left
  game->CreatBoard(row);
  ASSERT_EQ(game->uiMjList.size(), 4u);
  // Only columns 0 and 6 are free at first, so they take face 0. That frees 2 and 4 for face 1.
  // Looking faces up by column keeps the check independent of the list's order.
  std::map<int, int> suitOfColumn;
  for (UIMahjong* t : game->uiMjList) suitOfColumn[t->mColumnindex] = t->mSuit;
  EXPECT_EQ(suitOfColumn[0], 0);
  EXPECT_EQ(suitOfColumn[6], 0);
  EXPECT_EQ(suitOfColumn[2], 1);
  EXPECT_EQ(suitOfColumn[4], 1);
}

TEST_F(BoardFixture, AStackedPairRedealsNineTimesThenRestartsOnce) {
  game::LevelRows stacked(144);
  stacked[5] = {0, 0, 1};
  stacked[16 + 5] = {0, 0, 1};
  game->Board().SetRedealTimes(UIGame::kRedealBudget);
  game->CreatBoard(stacked);
  EXPECT_EQ(host.CountLog("Dead Way!!!"), 10);
  EXPECT_EQ(host.CountLog("ReDealMahjong!"), 9);
  EXPECT_EQ(host.CountLog("ReStartGame!"), 1);
  EXPECT_TRUE(game->LastDeal().restarted);
}

TEST_F(BoardFixture, AnOddTileLeavesTheBoardAtDealing) {
  game::LevelRows three(144);
  three[0] = {1, 0, 1, 0, 1};
  game->CreatBoard(three);
  EXPECT_EQ(game->uiMjList.size(), 2u);
  EXPECT_EQ(game->uiMjList[0]->mSuit, game->uiMjList[1]->mSuit);
}

TEST_F(BoardFixture, ShuffleKeepsEveryFaceCountAndThemeChangeKeepsIndices) {
  StartLevel(8, 30);
  host.RunSeconds(3);
  auto counts = [&] {
    std::map<int, int> c;
    for (UIMahjong* t : game->uiMjList) ++c[t->mSuit];
    return c;
  };
  auto before = counts();
  ASSERT_FALSE(before.empty());
  game->ReDealMj();
  EXPECT_TRUE(game->mShuffleBtnMask->activeSelf());
  host.RunSeconds(3);
  EXPECT_EQ(counts(), before);

  std::vector<int> suits;
  for (UIMahjong* t : game->uiMjList) suits.push_back(t->mSuit);
  DataGameUser::Instance()->SetUserTheme(3);
  game->ChangeTheme();
  host.RunSeconds(3);
  // Tiles are compared by list position, so this also relies on the theme change leaving the
  // list's order alone.
  for (size_t i = 0; i < game->uiMjList.size(); ++i) {
    UIMahjong* t = game->uiMjList[i];
    EXPECT_EQ(t->mSuit, suits[i]);
    EXPECT_EQ(t->FaceSprite(), ThemeFaces::Faces(3)[t->mSuit]);
    EXPECT_EQ(t->mBody->image->sprite, "mj03/g_bg_medium");
  }
}

// A theme change redraws the faces where they lie: every tile, also the taken ones kept for undo, shows
// the new theme at once, and the board neither leaves nor moves in again.
TEST_F(BoardFixture, AThemeChangeRedrawsTheFacesInPlaceWithoutHidingTheBoard) {
  StartLevel(8, 30);
  host.RunSeconds(3);
  auto [a, b] = game->LastDeal().pairs.front();
  game->MjOnclick(a);
  game->MjOnclick(b);
  host.RunSeconds(2);
  std::vector<engine::Vec3> layers;
  for (int i = 0; i < game->mTotalLayers; ++i)
    layers.push_back(game->mBoardLayer[i]->node()->localPosition());
  DataGameUser::Instance()->SetUserTheme(2);
  game->ChangeTheme();
  for (UIMahjong* t : {game->uiMjList.front(), game->uiMjList.back(), a, b}) {
    EXPECT_EQ(t->FaceSprite(), ThemeFaces::Faces(2)[t->mSuit]);
    EXPECT_EQ(t->mBody->image->sprite, "mj02/g_bg_medium");
  }
  for (int frame = 0; frame < 150; ++frame) {
    host.RunFrames(1);
    for (int i = 0; i < game->mTotalLayers; ++i) {
      const engine::Vec3 now = game->mBoardLayer[i]->node()->localPosition();
      ASSERT_TRUE(now.x == layers[i].x && now.y == layers[i].y)
          << "layer " << i << " moved at frame " << frame;
    }
  }
}

TEST_F(BoardFixture, StartNewGameLogsTheOverallLevelAndResetsTheBudget) {
  StartLevel(3, 7);
  // With 60 levels in a chapter, chapter 3 level 7 is 2 x 60 + 7 = 127.
  EXPECT_EQ(host.CountLog("SendStartGameLog start level: 127"), 1);
  EXPECT_GT(game->uiMjList.size(), 0u);
  EXPECT_FALSE(game->mShuffleBtnMask->activeSelf());
  StartLevel(2, 5, Define::GameMode::daily);
  EXPECT_EQ(host.CountLog("SendStartGameLog"), 1);  // daily games are not logged
}

// Every committed layout deals into a board that clears by removing its pairs in deal order, each
// removal legal under the freedom rule, and removing pairs never blocks a tile that was free.
TEST_F(BoardFixture, EveryPackedLayoutDealsIntoAClearableBoard) {
  LoadPacks();
  game->tileFactory = UIGame::BareTile;  // the same model and dealer without the view, for speed
  auto* data = DataLevelCsv::Instance();
  int boards = 0;
  for (int kind = 0; kind < 2; ++kind) {
    const auto& chapters = kind == 0 ? data->normalLevelData : data->dailyLevelData;
    for (int chapter = 1; chapter <= static_cast<int>(chapters.size()); ++chapter) {
      const int levels = static_cast<int>(chapters[chapter - 1].size());
      for (int level = 1; level <= levels; ++level) {
        // The seed depends only on the board's kind, chapter and level, so one failing board can
        // be dealt again without the others.
        engine::Random::Shared().Seed(1000u * chapter + level + 77u * kind);
        StartLevel(chapter, level, kind == 0 ? Define::GameMode::normal : Define::GameMode::daily);
        const auto& deal = game->LastDeal();
        ASSERT_FALSE(deal.restarted) << kind << ":" << chapter << ":" << level;
        std::vector<UIMahjong*> rest = game->uiMjList;
        ASSERT_EQ(deal.pairs.size() * 2, rest.size()) << kind << ":" << chapter << ":" << level;
        std::set<UIMahjong*> freeBefore = FreeSet(rest);
        for (auto [a, b] : deal.pairs) {
          game->CheckMask(rest);
          ASSERT_TRUE(a->mCanMatch && b->mCanMatch && a->mSuit == b->mSuit) << chapter << ":" << level;
          std::set<UIMahjong*> freeNow = FreeSet(rest);
          // Tiles taken in the previous round are still in freeBefore, so the count in rest skips
          // them. The current pair was already checked above.
          for (UIMahjong* t : freeBefore) {
            if (t != a && t != b && std::count(rest.begin(), rest.end(), t)) {
              ASSERT_TRUE(freeNow.count(t));
            }
          }
          std::erase(rest, a);
          std::erase(rest, b);
          freeBefore = freeNow;
        }
        EXPECT_TRUE(rest.empty());
        game->RecycleAllMj();
        host.RunFrames(1);
        ++boards;
      }
    }
  }
  // The total of 1572 also catches a pack that loaded short, which the loops alone would pass
  // over.
  EXPECT_EQ(boards, 20 * 60 + 3 * 124);
}

TEST_F(BoardFixture, TheDealersPartialFreedomUpdateMatchesAFullEvaluation) {
  LoadPacks();
  game->tileFactory = UIGame::BareTile;
  for (auto [mode, level] : {std::pair{20, 60}, {13, 31}, {9, 7}, {1, 1}}) {
    StartLevel(mode, level);
    std::vector<UIMahjong*> tiles = game->uiMjList;
    auto deal = [&](bool full) {
      engine::Random::Shared().Seed(99);
      game->fullMaskWhileDealing = full;
      game->Board().SetRedealTimes(UIGame::kRedealBudget);
      game->DealMj(tiles, {});
      std::vector<std::tuple<int, int, bool, std::vector<UIMahjong*>>> state;
      for (UIMahjong* t : tiles) state.emplace_back(t->mCoordinate, t->mSuit, t->mCanMatch, t->uiMjPartner);
      return std::pair{game->LastDeal().pairs, state};
    };
    auto partial = deal(false);
    auto full = deal(true);
    EXPECT_EQ(partial.first, full.first) << mode << ":" << level;
    EXPECT_EQ(partial.second, full.second) << mode << ":" << level;
    game->RecycleAllMj();
    host.RunFrames(1);
  }
}
