// The board of a game in progress comes back: every pair taken, put back or shuffled is committed at
// once as one record; opening the same level again (after the program ended) rebuilds that board with
// its taken pairs ready for undo; a win, a restart and the menu's quit end it; a record that cannot be
// this level's board is set aside and the level deals fresh.
#include <algorithm>
#include <map>
#include <tuple>

#include "engine/scene/UIEvents.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/RecordStore.h"
#include "game/board/UIShuffle.h"
#include "game/rules/BoardSave.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/UITipQuit.h"
#include "tests/game/BoardFixture.h"

namespace {

using game::BoardSave;
using Place = std::tuple<int, int, int>;  // layer, row, column

class BoardResumeTest : public BoardFixture {
 protected:
  // What a player sees of a board: the face on every place still on it.
  std::map<Place, int> Shown() const {
    std::map<Place, int> out;
    for (const UIMahjong* t : game->uiMjList) out[{t->mLayer, t->mRowindex, t->mColumnindex}] = t->mSuit;
    return out;
  }
  std::string Stored() const { return engine::PlayerPrefs::Get().GetString(BoardSave::kSaveKey); }
  // Takes the first dealt pair that is free now, as a player's two taps; returns its places.
  std::pair<Place, Place> TakePair() {
    for (auto [a, b] : game->LastDeal().pairs) {
      const bool on = std::count(game->uiMjList.begin(), game->uiMjList.end(), a) &&
                      std::count(game->uiMjList.begin(), game->uiMjList.end(), b);
      if (!on || !a->mCanMatch || !b->mCanMatch) continue;
      EXPECT_TRUE(engine::UIEvents::Click(a->node()));
      EXPECT_TRUE(engine::UIEvents::Click(b->node()));
      return {{a->mLayer, a->mRowindex, a->mColumnindex}, {b->mLayer, b->mRowindex, b->mColumnindex}};
    }
    ADD_FAILURE() << "no dealt pair is free";
    return {};
  }
  // Ends the program as a quit does and starts it again on the same data directory.
  void Reopen() {
    host.Restart();
    BoardFixture::SetUp();
  }
};

TEST_F(BoardResumeTest, EveryMoveIsCommittedAtOnceAndAReopenedLevelContinuesTheSameBoard) {
  StartLevel(6, 20);
  host.RunSeconds(3);
  EXPECT_EQ(Stored(), "") << "a deal alone saves nothing";
  const std::map<Place, int> dealt = Shown();
  std::vector<std::pair<Place, Place>> taken;
  for (int i = 0; i < 4; ++i) {
    taken.push_back(TakePair());
    EXPECT_FALSE(engine::PlayerPrefs::Get().HasUnsavedChanges()) << "move " << i << " is not committed";
    host.RunSeconds(1.2);
  }
  const std::map<Place, int> before = Shown();
  ASSERT_EQ(before.size() + 8, dealt.size());

  Reopen();
  StartLevel(6, 20);
  EXPECT_TRUE(game->Resumed());
  EXPECT_EQ(Shown(), before);
  host.RunSeconds(3);
  // Undo walks back through the moves made before the program ended, newest first.
  for (int i = 3; i >= 0; --i) {
    game->BackStep();
    std::map<Place, int> now = Shown();
    EXPECT_TRUE(now.count(taken[static_cast<size_t>(i)].first) &&
                now.count(taken[static_cast<size_t>(i)].second))
        << "undo " << (4 - i) << " did not put back pair " << i;
    host.RunSeconds(0.5);
  }
  EXPECT_EQ(Shown(), dealt);
  game->BackStep();  // nothing older: the board stays the dealt one
  EXPECT_EQ(Shown(), dealt);
  auto record = engine::RecordStore::Read<BoardSave>(BoardSave::kSaveKey);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->removed.empty());
}

TEST_F(BoardResumeTest, AResumedBoardCanBeClearedAndItsWinEndsTheSavedBoard) {
  StartLevel(1, 3);
  host.RunSeconds(3);
  TakePair();
  TakePair();
  Reopen();
  StartLevel(1, 3);
  ASSERT_TRUE(game->Resumed());
  host.RunSeconds(3);
  for (int guard = 0; !game->uiMjList.empty() && guard < 200; ++guard) {
    TakePair();
    host.RunSeconds(0.1);
  }
  host.RunSeconds(2);
  EXPECT_EQ(wins, 1);
  EXPECT_FALSE(engine::PlayerPrefs::Get().HasKey(BoardSave::kSaveKey));
}

TEST_F(BoardResumeTest, TheShuffleAndTheRedealBudgetComeBackWithTheBoard) {
  engine::Node* sh = engine::Template::Instantiate("Prefabs/UIShuffle", canvas);
  control->uiShuffle = sh->GetComponent<UIShuffle>();
  StartLevel(6, 20);
  host.RunSeconds(3);
  TakePair();
  host.RunSeconds(1.2);
  game->ReDealMj();
  host.RunSeconds(3);
  const std::map<Place, int> shuffled = Shown();
  const int budget = game->Board().RedealTimes();
  Reopen();
  StartLevel(6, 20);
  ASSERT_TRUE(game->Resumed());
  EXPECT_EQ(Shown(), shuffled);
  EXPECT_TRUE(game->Board().ShuffleUsed());
  EXPECT_TRUE(game->mShuffleBtnMask->activeSelf()) << "the spent shuffle shows as spent";
  EXPECT_EQ(game->Board().RedealTimes(), budget);
}

// What ends a saved board and what keeps it.
TEST_F(BoardResumeTest, ARestartAndTheMenusQuitEndTheBoardAnotherLevelAndTheBackKeyKeepIt) {
  RegisterScreenComponents();
  engine::Node* quitNode = engine::Template::Instantiate("Prefabs/UITipQuit", canvas);
  ASSERT_NE(quitNode, nullptr);
  auto* quit = quitNode->GetComponent<UITipQuit>();
  ASSERT_NE(quit, nullptr);
  struct Case {
    const char* name;
    std::function<void()> act;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"restart", [&] { game->ReStartGame(); }, false},
      {"menu quit", [&] { quit->ClickToQuit(); }, false},
      {"back key", [&] { game->DoClose(); }, true},
      {"another level opened", [&] { StartLevel(2, 5); }, true},
  };
  for (const Case& c : cases) {
    StartLevel(1, 3);
    host.RunSeconds(3);
    TakePair();
    host.RunSeconds(3);  // the pair's flight has ended
    ASSERT_NE(Stored(), "") << c.name;
    c.act();
    host.RunSeconds(2);
    EXPECT_EQ(engine::PlayerPrefs::Get().HasKey(BoardSave::kSaveKey), c.kept) << c.name;
    if (c.kept) {
      StartLevel(1, 3);
      EXPECT_TRUE(game->Resumed()) << c.name;
    }
    engine::PlayerPrefs::Get().DeleteKey(BoardSave::kSaveKey);
  }
}

TEST_F(BoardResumeTest, ASavedBoardThatCannotBeThisLevelsIsSetAsideAndTheLevelDealsFresh) {
  StartLevel(1, 3);
  host.RunSeconds(3);
  TakePair();
  auto good = engine::RecordStore::Read<BoardSave>(BoardSave::kSaveKey);
  ASSERT_TRUE(good);
  auto edited = [&](auto change) {
    BoardSave s = *good;
    change(s);
    return engine::ToJsonText(s);
  };
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"not json", "{\"kind\":0,\"mode\":"},
      {"wrong type", "{\"kind\":\"x\"}"},
      {"off the layout", edited([](BoardSave& s) { s.tiles[1] = 15; })},
      {"cut short", edited([](BoardSave& s) { s.tiles.pop_back(); })},
      {"face out of range", edited([](BoardSave& s) { s.tiles[3] = 999; })},
      {"pair of two faces", edited([](BoardSave& s) {
         s.removed = {0, 1};
         s.tiles[3] = 0;
         s.tiles[7] = 1;
       })},
      {"tile taken twice",
       edited([](BoardSave& s) { s.removed.insert(s.removed.end(), s.removed.begin(), s.removed.end()); })},
      {"deal out of range", edited([](BoardSave& s) {
         s.dealt.push_back(9999);
         s.dealt.push_back(0);
       })},
  };
  for (const auto& [name, text] : cases) {
    engine::PlayerPrefs::Get().SetString(BoardSave::kSaveKey, text);
    engine::PlayerPrefs::Get().Save();
    host.ClearLogs();
    StartLevel(1, 3);
    EXPECT_FALSE(game->Resumed()) << name;
    EXPECT_FALSE(game->uiMjList.empty()) << name << ": the level was not dealt";
    EXPECT_EQ(host.CountLog("DataGameBoardSave", engine::LogLevel::Error), 1) << name;
    EXPECT_FALSE(engine::PlayerPrefs::Get().HasKey(BoardSave::kSaveKey)) << name;
    EXPECT_EQ(engine::PlayerPrefs::Get().GetString(std::string(BoardSave::kSaveKey) + ".unreadable"), text)
        << name << ": the text was not kept";
    engine::PlayerPrefs::Get().DeleteKey(std::string(BoardSave::kSaveKey) + ".unreadable");
  }
}

}  // namespace
