#include <algorithm>
#include <functional>

#include "engine/platform/Random.h"
#include "engine/scene/UIEvents.h"
#include "game/board/UIShuffle.h"
#include "game/progress/DataGameAchievement.h"
#include "game/progress/DataGameUser.h"
#include "game/screens/UITipVideoAddHints.h"
#include "tests/game/BoardFixture.h"

namespace {

class PlayTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    engine::Node* sh = engine::Template::Instantiate("Prefabs/UIShuffle", canvas);
    ASSERT_NE(sh, nullptr);
    control->uiShuffle = sh->GetComponent<UIShuffle>();
    sh->SetActive(false);
    engine::Node* tip = canvas->AddChild("UITipVideoAddHints");
    videoTip = tip->AddComponent<UITipVideoAddHints>();
    tip->SetActive(false);
    control->uiTipVideoAddHints = videoTip;
  }
  void Tap(UIMahjong* t) { ASSERT_TRUE(engine::UIEvents::Click(t->node())); }
  // The first dealt pair whose tiles are both free now.
  std::pair<UIMahjong*, UIMahjong*> FreePair() {
    for (auto [a, b] : game->LastDeal().pairs) {
      if (std::count(game->uiMjList.begin(), game->uiMjList.end(), a) && a->mCanMatch && b->mCanMatch)
        return {a, b};
    }
    return {nullptr, nullptr};
  }
  UIMahjong* Blocked() {
    for (UIMahjong* t : game->uiMjList) {
      if (!t->mCanMatch) return t;
    }
    return nullptr;
  }
  void SetHints(int n) {
    auto* user = DataGameUser::Instance();
    user->AddUserHints(n - user->GetDataGameUser().Hints);
  }
  UITipVideoAddHints* videoTip = nullptr;
};

}  // namespace

TEST_F(PlayTest, ABlockedTapShakesTileAndBlockersAndSelectsNothing) {
  StartLevel(6, 20);
  UIMahjong* t = Blocked();
  ASSERT_NE(t, nullptr);
  std::vector<UIMahjong*> shaken = t->uiMjPartner;
  EXPECT_LE(shaken.size(), 4u);  // at most three blockers and the tile
  Tap(t);
  EXPECT_TRUE(game->mjPairList.empty());
  host.RunFrames(2);
  for (UIMahjong* s : shaken) EXPECT_NE(s->node()->Find("View")->rotationZ, 0.0f) << s->mCoordinate;
  host.RunSeconds(0.5);
  for (UIMahjong* s : shaken) EXPECT_FLOAT_EQ(s->node()->Find("View")->rotationZ, 0.0f);
}

TEST_F(PlayTest, SelectionRetapMoveAndMatchFreeingTilesAtOnce) {
  StartLevel(1, 3);
  auto [a, b] = FreePair();
  ASSERT_NE(a, nullptr);
  Tap(a);
  EXPECT_EQ(a->Tint(), (engine::Color{60 / 255.0f, 160 / 255.0f, 1, 1}));
  Tap(a);  // untinted, still the pending selection
  EXPECT_EQ(a->Tint(), UIMahjong::kFree);
  ASSERT_EQ(game->mjPairList.size(), 1u);
  // Another free tile of a different face takes the selection over.
  UIMahjong* other = nullptr;
  for (UIMahjong* t : game->uiMjList) {
    if (t->mCanMatch && t->mSuit != a->mSuit) other = t;
  }
  ASSERT_NE(other, nullptr);
  Tap(other);
  EXPECT_EQ(game->mjPairList.back().front(), other);
  EXPECT_EQ(a->Tint(), UIMahjong::kFree);
  Tap(other);  // untint
  Tap(a);
  // Tiles the pair blocked are free at once.
  std::vector<UIMahjong*> blockedByPair;
  for (UIMahjong* t : game->uiMjList) {
    auto& p = t->uiMjPartner;
    if (!t->mCanMatch && (std::count(p.begin(), p.end(), a) || std::count(p.begin(), p.end(), b)))
      blockedByPair.push_back(t);
  }
  Tap(b);
  EXPECT_EQ(game->mjPairList.back().size(), 2u);
  EXPECT_FALSE(std::count(game->uiMjList.begin(), game->uiMjList.end(), a));
  EXPECT_TRUE(a->isMoving && b->isMoving);
  for (UIMahjong* t : blockedByPair) {
    bool stillBlocked = false;
    game->CheckMask(game->uiMjList);
    stillBlocked = !t->mCanMatch;
    if (stillBlocked) {
      // Blocked by something else too: its blockers no longer include the pair.
      EXPECT_FALSE(std::count(t->uiMjPartner.begin(), t->uiMjPartner.end(), a));
    }
  }
}

TEST_F(PlayTest, TheLastPairWinsOnlyAtTheEndStep) {
  game::LevelRows two(144);
  two[4] = {1, 0, 1};
  control->mPresentMode = DataGameProgress::Instance()->GetAllDataGameModeList()[0];
  game->CreatBoard(two);
  host.RunFrames(1);
  UIMahjong* a = game->uiMjList[0];
  UIMahjong* b = game->uiMjList[1];
  const double b0 = a->mAniBezier->duration;
  Tap(a);
  Tap(b);
  const double start = host.runtime().clock().time();
  EXPECT_TRUE(host.RunUntil([&] { return wins > 0; }, 600));
  const double took = host.runtime().clock().time() - start;
  EXPECT_GE(took, b0 + 0.9 - 1e-6);
  EXPECT_LT(took, b0 + 0.9 + 4 * host.frameSeconds());  // three waits, each ending on a frame
}

// A restart or quit tears the board down while a matched pair's end step is still waiting: the step
// finds its tiles gone and does nothing (it used to read the destroyed tiles).
TEST_F(PlayTest, ABoardTornDownDuringAPairsEndStepLeavesTheStepNothingToDo) {
  game::LevelRows four(144);
  four[4] = {1, 0, 1, 0, 1, 0, 1};
  control->mPresentMode = DataGameProgress::Instance()->GetAllDataGameModeList()[0];
  game->CreatBoard(four);
  host.RunFrames(1);
  auto [a, b] = FreePair();
  ASSERT_NE(a, nullptr);
  const double flight = a->mAniBezier->duration;
  Tap(a);
  Tap(b);
  host.RunSeconds(flight + 0.75);  // landed and settled: the end step waits its last 0.3 s
  ASSERT_TRUE(a->isMoving && b->isMoving);
  game->RecycleAllMj();
  host.RunSeconds(1);
  EXPECT_TRUE(game->uiMjList.empty());
  EXPECT_EQ(wins, 0);
}

// The meeting point is raised by 70 only while the top panel's own position is above 820 (the template
// shows the panel at 640 and hides it at 820, so it never is); the pair rests where it met through its
// spark, and from its end step on it stays in the panel's containers (for undo) but is drawn nowhere.
TEST_F(PlayTest, MatchedPairMeetsByThePanelsOwnPositionAndIsPutAwayInThePanelAtItsEndStep) {
  struct Case {
    float panelY;
    float raise;
  };
  const Case cases[] = {{640, 0}, {820, 0}, {821, 70}};
  for (const Case& c : cases) {
    game::LevelRows two(144);
    two[4] = {1, 0, 1};
    control->mPresentMode = DataGameProgress::Instance()->GetAllDataGameModeList()[0];
    game->RecycleAllMj();
    game->CreatBoard(two);
    host.RunSeconds(2);
    engine::Node* panel = game->mTopAnim->node();
    panel->SetLocalPosition({0, c.panelY, 0});
    UIMahjong* a = game->uiMjList[0];
    UIMahjong* b = game->uiMjList[1];
    Tap(a);
    Tap(b);
    const engine::Vec3 meet = a->mAniBezier->points[3];
    const float startY = (a->mAniBezier->points[0].y + b->mAniBezier->points[0].y) / 2;
    EXPECT_NEAR(meet.y, startY + c.raise, 1e-3) << c.panelY;
    EXPECT_NEAR(b->mAniBezier->points[3].y, meet.y, 1e-3) << c.panelY;
    host.RunSeconds(a->mAniBezier->duration + 0.3);  // the flight; the spark shows
    for (UIMahjong* t : {a, b}) {
      EXPECT_TRUE(t->node()->activeInHierarchy()) << c.panelY;
      EXPECT_NEAR(t->node()->localPosition().y, meet.y, 1e-3) << c.panelY;
    }
    host.RunSeconds(1.2);  // the end step
    for (UIMahjong* t : {a, b}) {
      const engine::Node* container = t->node()->parent();
      EXPECT_TRUE(container == game->mPairLocation[0].get() || container == game->mPairLocation[1].get());
      EXPECT_FALSE(t->node()->activeInHierarchy()) << c.panelY;
    }
  }
}

// Undo brings a pair put away at its end step back into view, on its layer, where it can be tapped.
TEST_F(PlayTest, UndoAfterTheEndStepBringsThePairBackIntoView) {
  StartLevel(6, 20);
  auto [a, b] = FreePair();
  ASSERT_NE(a, nullptr);
  Tap(a);
  Tap(b);
  host.RunSeconds(a->mAniBezier->duration + 1.5);
  ASSERT_FALSE(a->node()->activeInHierarchy());
  game->BackStep();
  host.RunSeconds(0.5);
  for (UIMahjong* t : {a, b}) {
    EXPECT_TRUE(t->node()->activeInHierarchy());
    EXPECT_EQ(t->node()->parent(), t->mParent.get());
  }
  Tap(a);
  EXPECT_EQ(game->mjPairList.back(), std::vector<UIMahjong*>{a});
}

// The top panel drops in with every matched pair and is back in its hidden place once no pair is left
// to end: whatever the player did meanwhile (pairs overlapping, one taken during the panel's return, a
// pair put back before its end step, a restart during a flight), unless the player opened the menu.
class TopPanelTest : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(TopPanelTest, GoesBackAfterThePairsEndStepsUnlessTheMenuIsOpen) {
  struct Case {
    const char* name;
    std::function<void()> play;
    bool menuOpen;
  };
  auto take = [this] {
    auto [a, b] = FreePair();
    ASSERT_NE(a, nullptr);
    Tap(a);
    Tap(b);
  };
  const Case cases[] = {
      {"one pair", [&] { take(); }, false},
      {"two pairs overlapping",
       [&] {
         take();
         host.RunSeconds(0.5);
         take();
       },
       false},
      {"a second pair during the panel's return",
       [&] {
         take();
         host.RunSeconds(game->uiMjList.front()->mAniBezier->duration + 0.9 + 0.1);
         take();
       },
       false},
      {"a pair put back before its end step",
       [&] {
         take();
         host.RunSeconds(0.3);
         game->BackStep();
       },
       false},
      {"the newer pair put back after the older one's end step",
       [&] {
         take();
         host.RunSeconds(0.8);
         take();
         host.RunSeconds(0.9);  // the first pair's end step has run, the second's is due
         game->BackStep();
       },
       false},
      {"a restart during a flight",
       [&] {
         take();
         host.RunSeconds(0.2);
         game->ReStartGame();
         host.RunSeconds(2.5);
       },
       false},
      {"the menu opened during a flight is closed by the end step",
       [&] {
         take();
         host.RunSeconds(0.3);
         game->ShowAndHideMenu();
       },
       false},
      {"the menu opened after the end step stays",
       [&] {
         take();
         host.RunSeconds(2);
         game->ShowAndHideMenu();
       },
       true},
  };
  const Case& c = cases[GetParam()];
  StartLevel(6, 20);
  host.RunSeconds(3);
  engine::Tween* panel = game->mTopAnim.get();
  ASSERT_NE(panel, nullptr);
  ASSERT_NEAR(panel->node()->localPosition().y, panel->from.y, 1e-3) << c.name;
  c.play();
  host.RunSeconds(3);  // every flight, spark, end step and panel movement is over
  const float expected = c.menuOpen ? panel->to.y : panel->from.y;
  EXPECT_NEAR(panel->node()->localPosition().y, expected, 1e-3) << c.name;
  EXPECT_EQ(game->showTopAndBottom, c.menuOpen) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Sequences, TopPanelTest, ::testing::Range(0, 8));

TEST_F(PlayTest, UndoRestoresTheSecondPairFirstWithFreedomAsBefore) {
  StartLevel(2, 10);
  auto snapshot = [&] {
    std::vector<std::pair<UIMahjong*, bool>> s;
    for (UIMahjong* t : game->uiMjList) s.emplace_back(t, t->mCanMatch);
    std::sort(s.begin(), s.end());
    return s;
  };
  auto before1 = snapshot();
  auto [a, b] = FreePair();
  Tap(a);
  Tap(b);
  auto before2 = snapshot();
  auto [c, d] = FreePair();
  ASSERT_NE(c, nullptr);
  Tap(c);
  Tap(d);
  host.RunSeconds(2);
  game->BackStep();
  EXPECT_EQ(snapshot(), before2);
  EXPECT_FALSE(c->isMoving);
  host.RunSeconds(1);
  EXPECT_EQ(c->node()->parent(), game->mLayer[c->mLayer].get());
  EXPECT_NEAR(c->node()->localPosition().x, 40.0f * c->mColumnindex, 1e-3);
  EXPECT_FLOAT_EQ(c->node()->alpha, 1.0f);
  game->BackStep();
  EXPECT_EQ(snapshot(), before1);
  // The restored tiles can be matched again.
  Tap(a);
  Tap(b);
  EXPECT_EQ(game->mjPairList.size(), 1u);
}

TEST_F(PlayTest, UndoOfAPendingSelectionOrOfAPairInFlight) {
  game::LevelRows two(144);
  two[4] = {1, 0, 1};
  control->mPresentMode = DataGameProgress::Instance()->GetAllDataGameModeList()[0];
  game->CreatBoard(two);
  UIMahjong* a = game->uiMjList[0];
  UIMahjong* b = game->uiMjList[1];
  // A pending selection: undo takes it back, untinted.
  Tap(a);
  game->BackStep();
  EXPECT_TRUE(game->mjPairList.empty());
  EXPECT_EQ(a->Tint(), UIMahjong::kFree);
  // The last pair put back mid-flight never reaches its end step: no win.
  Tap(a);
  Tap(b);
  host.RunSeconds(0.3);
  engine::Vec3 screen = a->node()->WorldPosition();
  game->BackStep();
  EXPECT_NEAR(a->node()->WorldPosition().x, screen.x, 1e-2);  // no jump: it flies home from where it was
  host.RunSeconds(3);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(game->uiMjList.size(), 2u);
  EXPECT_NEAR(a->node()->localPosition().x, 40.0f * a->mColumnindex, 1e-3);
}

TEST_F(PlayTest, HintCounterAndHints) {
  StartLevel(4, 12);
  struct {
    int stock;
    const char* text;
    bool badge;
  } counters[] = {{1000, "999+", true}, {999, "999", true}, {1, "1", true}, {0, "0", false}};
  for (auto c : counters) {
    SetHints(c.stock);
    game->updataHintsNum();
    EXPECT_EQ(game->uiLevelTipNum->text->text, c.text);
    EXPECT_EQ(game->mTipNumber->activeSelf(), c.badge);
    EXPECT_EQ(game->mTipAdd->activeSelf(), !c.badge);
  }
  // No stock: the video offer opens and the board is untouched.
  game->HitTip();
  EXPECT_TRUE(videoTip->IsShow());
  for (UIMahjong* t : game->uiMjList) EXPECT_FALSE(t->mTip);

  SetHints(5);
  host.runtime().messenger().Broadcast("UPDATE_HINTS");
  EXPECT_EQ(game->uiLevelTipNum->text->text, "5");
  for (int round = 0; round < 3; ++round) {
    game->HitTip();
    std::vector<UIMahjong*> tips;
    for (UIMahjong* t : game->uiMjList) {
      if (t->mTip) tips.push_back(t);
    }
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_TRUE(tips[0]->mCanMatch && tips[1]->mCanMatch);
    EXPECT_EQ(tips[0]->mSuit, tips[1]->mSuit);
    EXPECT_TRUE(tips[0]->imgBubble->activeSelf());
  }
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, 2);
}

TEST_F(PlayTest, NoFreePairFindsNothingAndTheScanWrapsAround) {
  game::LevelRows rows(144);
  rows[2] = {1, 0, 1};
  control->mPresentMode = DataGameProgress::Instance()->GetAllDataGameModeList()[0];
  game->CreatBoard(rows);
  game->SetFace(game->uiMjList[1], 5);  // two free tiles, different faces
  SetHints(3);
  game->ShowPairTip();
  EXPECT_EQ(host.CountLog("No Pair Exist!"), 1);
  EXPECT_EQ(DataGameUser::Instance()->GetDataGameUser().Hints, 3);

  // A pair that lies wholly before any start index is still found.
  std::vector<UIMahjong*> list;
  for (int i = 0; i < 6; ++i) list.push_back(Tile(0, 0, 2 * i));
  for (int i = 0; i < 6; ++i) list[i]->SetMjSuit(10 + i);
  list[1]->SetMjSuit(10);
  for (uint64_t seed = 1; seed < 20; ++seed) {
    engine::Random::Shared().Seed(seed);
    auto pair = game->GetPair(list);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0]->mSuit, 10);
  }
}

TEST_F(PlayTest, OneShufflePerBoardThroughTheConfirmation) {
  StartLevel(5, 5);
  host.RunSeconds(2);
  game->Shuffle();
  EXPECT_TRUE(control->uiShuffle->IsShow());
  ASSERT_TRUE(host.Click("Canvas/UIShuffle/Panel/BtnYes"));
  EXPECT_TRUE(game->mShuffleBtnMask->activeSelf());  // covers the button: no second shuffle
  host.RunSeconds(3);
  game->ReStartGame();  // a new board (reopening the level would continue this one)
  host.RunSeconds(2);
  EXPECT_FALSE(game->mShuffleBtnMask->activeSelf());
}
