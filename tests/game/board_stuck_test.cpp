// The free pairs the player can take now ("Pairs: N" in the game screen's header) and the notice shown
// over the board when tiles are left but none of them can be taken: it offers the shuffle while unused
// and undo; the hint keeps saying "No Pair Exist!" without spending one.
#include <algorithm>

#include "engine/scene/UIEvents.h"
#include "game/board/UIShuffle.h"
#include "game/progress/DataGameUser.h"
#include "tests/game/BoardFixture.h"

namespace {

class BoardStuckTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    engine::Node* sh = engine::Template::Instantiate("Prefabs/UIShuffle", canvas);
    ASSERT_NE(sh, nullptr);
    control->uiShuffle = sh->GetComponent<UIShuffle>();
    sh->SetActive(false);
  }
  std::string PairsText() const { return game->uiPairsCount->text->text; }
  bool Shown(const char* path) const {
    engine::Node* n = game->node()->Find(path);
    return n && n->activeInHierarchy();
  }
  // A board made by hand: tiles on layer 0 at (row, column) with the given faces, judged at once.
  void HandBoard(const std::vector<std::tuple<int, int, int>>& tiles) {
    std::vector<UIMahjong*> laid;
    for (auto [row, column, face] : tiles) {
      UIMahjong* t = Tile(0, row, column);
      t->SetMjSuit(face);
      laid.push_back(t);
    }
    game->LayTiles(laid);
  }
  // Gives the board's faces anew so that no two free tiles match: each free tile shares its face with a
  // blocked one only (the faces stay in pairs, so a shuffle can deal them). Tiles in `keep` keep theirs.
  void MakeStuck(const std::vector<UIMahjong*>& keep = {}) {
    std::vector<UIMahjong*> freeTiles, blocked;
    for (UIMahjong* t : game->uiMjList) {
      if (std::count(keep.begin(), keep.end(), t)) continue;
      (t->mCanMatch ? freeTiles : blocked).push_back(t);
    }
    ASSERT_GE(blocked.size(), freeTiles.size());
    ASSERT_LT(freeTiles.size(), 30u);
    int face = 0;
    for (size_t i = 0; i < freeTiles.size(); ++i, ++face) {
      game->SetFace(freeTiles[i], face);
      game->SetFace(blocked[i], face);
    }
    for (size_t i = freeTiles.size(); i < blocked.size(); ++i) game->SetFace(blocked[i], 30 + (i % 2));
    game->CheckMask(game->uiMjList);
  }
};

// Known layouts on one layer: a tile with side neighbours on both sides is blocked.
TEST_F(BoardStuckTest, TheCountIsThePairsOfFreeTilesOfOneFace) {
  struct Case {
    const char* name;
    std::vector<std::tuple<int, int, int>> tiles;
    int pairs;
  };
  const std::vector<Case> cases = {
      {"two apart, same face", {{2, 0, 5}, {2, 10, 5}}, 1},
      {"three apart, same face", {{2, 0, 5}, {2, 10, 5}, {2, 20, 5}}, 3},
      {"four apart, same face", {{2, 0, 5}, {2, 10, 5}, {2, 20, 5}, {6, 0, 5}}, 6},
      {"two faces, two each", {{2, 0, 5}, {2, 10, 5}, {2, 20, 7}, {6, 0, 7}}, 2},
      {"a row: the twins in the middle are blocked", {{2, 0, 5}, {2, 2, 7}, {2, 4, 7}, {2, 6, 5}}, 1},
      {"a row: each end's twin is blocked", {{2, 0, 5}, {2, 2, 7}, {2, 4, 5}, {2, 6, 7}}, 0},
  };
  for (const Case& c : cases) {
    game->RecycleAllMj();
    host.RunFrames(1);
    HandBoard(c.tiles);
    EXPECT_EQ(game->FreePairCount(), c.pairs) << c.name;
    EXPECT_EQ(PairsText(), "Pairs: " + std::to_string(c.pairs)) << c.name;
    EXPECT_EQ(game->StuckNoticeShown(), c.pairs == 0) << c.name;
  }
}

TEST_F(BoardStuckTest, ABoardWithFreeTilesAndNoFreePairShowsTheNoticeAndTheHintSpendsNothing) {
  StartLevel(6, 20);
  host.RunSeconds(3);
  EXPECT_FALSE(game->StuckNoticeShown()) << "a fresh deal always has a move";
  EXPECT_GT(game->FreePairCount(), 0);
  MakeStuck();
  EXPECT_EQ(PairsText(), "Pairs: 0");
  EXPECT_TRUE(game->StuckNoticeShown());
  EXPECT_TRUE(Shown("StuckNotice/BtnShuffle"));
  EXPECT_TRUE(Shown("StuckNotice/BtnUndo"));
  auto* user = DataGameUser::Instance();
  user->AddUserHints(3 - user->GetDataGameUser().Hints);
  host.ClearLogs();
  game->HitTip();
  EXPECT_EQ(host.CountLog("No Pair Exist!"), 1);
  EXPECT_EQ(user->GetDataGameUser().Hints, 3);
  EXPECT_TRUE(
      std::none_of(game->uiMjList.begin(), game->uiMjList.end(), [](UIMahjong* t) { return t->mTip; }));
}

TEST_F(BoardStuckTest, TheNoticesShuffleDealsAMoveAndIsThenNoLongerOffered) {
  StartLevel(6, 20);
  host.RunSeconds(3);
  MakeStuck();
  ASSERT_TRUE(game->StuckNoticeShown());
  ASSERT_TRUE(engine::UIEvents::Click(game->node()->Find("StuckNotice/BtnShuffle")));
  ASSERT_TRUE(control->uiShuffle->node()->activeSelf()) << "the shuffle asks first";
  control->uiShuffle->Yes();
  host.RunSeconds(3);
  EXPECT_FALSE(game->StuckNoticeShown());
  EXPECT_GT(game->FreePairCount(), 0);
  EXPECT_EQ(PairsText(), "Pairs: " + std::to_string(game->FreePairCount()));
  MakeStuck();
  EXPECT_TRUE(game->StuckNoticeShown());
  EXPECT_FALSE(Shown("StuckNotice/BtnShuffle")) << "the one shuffle is spent";
  EXPECT_TRUE(Shown("StuckNotice/BtnUndo"));
}

TEST_F(BoardStuckTest, TheNoticesUndoPutsTheLastPairBackAndTheCountFollows) {
  StartLevel(6, 20);
  host.RunSeconds(3);
  UIMahjong* a = nullptr;
  UIMahjong* b = nullptr;
  for (auto [x, y] : game->LastDeal().pairs) {
    if (x->mCanMatch && y->mCanMatch) {
      a = x, b = y;
      break;
    }
  }
  ASSERT_NE(a, nullptr);
  game->SetFace(a, 40);
  game->SetFace(b, 40);  // a face no other tile has
  ASSERT_TRUE(engine::UIEvents::Click(a->node()));
  ASSERT_TRUE(engine::UIEvents::Click(b->node()));
  host.RunSeconds(1.2);
  MakeStuck();
  ASSERT_TRUE(game->StuckNoticeShown());
  // A tile tapped meanwhile does not swallow the notice's undo.
  UIMahjong* any =
      *std::find_if(game->uiMjList.begin(), game->uiMjList.end(), [](UIMahjong* t) { return t->mCanMatch; });
  ASSERT_TRUE(engine::UIEvents::Click(any->node()));
  ASSERT_TRUE(engine::UIEvents::Click(game->node()->Find("StuckNotice/BtnUndo")));
  EXPECT_TRUE(std::count(game->uiMjList.begin(), game->uiMjList.end(), a));
  EXPECT_FALSE(game->StuckNoticeShown());
  EXPECT_EQ(game->FreePairCount(), 1);
  EXPECT_EQ(PairsText(), "Pairs: 1");
}

TEST_F(BoardStuckTest, TheCountFollowsEveryPairTakenAndPutBack) {
  StartLevel(1, 3);
  host.RunSeconds(3);
  const int start = game->FreePairCount();
  ASSERT_GT(start, 0) << "a fresh deal always has a move";
  EXPECT_EQ(PairsText(), "Pairs: " + std::to_string(start));
  auto [a, b] = game->LastDeal().pairs.front();
  ASSERT_TRUE(engine::UIEvents::Click(a->node()));
  ASSERT_TRUE(engine::UIEvents::Click(b->node()));
  EXPECT_EQ(PairsText(), "Pairs: " + std::to_string(game->FreePairCount()));
  game->BackStep();
  EXPECT_EQ(game->FreePairCount(), start);
  EXPECT_EQ(PairsText(), "Pairs: " + std::to_string(start));
}

}  // namespace
