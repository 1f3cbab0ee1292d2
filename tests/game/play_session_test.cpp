// The play session the game screen is handed: its next level (same mode and kind, a fresh deal; none
// after a mode's last level or for a record outside the progress store) and its seed, which fixes the
// session's first deal only.
#include <vector>

#include "engine/platform/Random.h"
#include "tests/game/BoardFixture.h"

namespace {

class PlaySessionTest : public BoardFixture {
 protected:
  std::vector<int> Faces() {
    std::vector<int> out;
    for (const UIMahjong* t : game->uiMjList) out.push_back(t->mSuit);
    return out;
  }
  DataGameModeSave* Mode(int id) { return DataGameProgress::Instance()->GetAllDataGameModeList()[id - 1]; }
};

TEST_F(PlaySessionTest, TheNextLevelIsTheSameModesFollowingLevelWhileItHasOne) {
  DataGameModeSave daily(2, "DailyNormal", 0, false, 60);
  struct Case {
    PlaySession from;
    bool hasNext;
  };
  const Case cases[] = {
      {{Define::GameMode::normal, Mode(1), 1, 99}, true},
      {{Define::GameMode::normal, Mode(20), 59, std::nullopt}, true},
      {{Define::GameMode::normal, Mode(3), 60, std::nullopt}, false},  // the mode's last level
      {{Define::GameMode::daily, &daily, 5, std::nullopt}, false},     // not a mode of the store
      {{Define::GameMode::normal, nullptr, 1, std::nullopt}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.level);
    const std::optional<PlaySession> next = c.from.NextLevel();
    ASSERT_EQ(next.has_value(), c.hasNext);
    if (!next) continue;
    EXPECT_EQ(next->kind, c.from.kind);
    EXPECT_EQ(next->mode, c.from.mode);
    EXPECT_EQ(next->level, c.from.level + 1);
    EXPECT_FALSE(next->seed.has_value());
    EXPECT_EQ(next->OverallLevelNumber(), c.from.OverallLevelNumber() + 1);
  }
}

TEST_F(PlaySessionTest, ASeedFixesTheFirstDealOfItsSessionAndARestartDealsOn) {
  LoadPacks();
  game->keepBoards = false;
  game->node()->SetActive(true);
  engine::Random::Shared().Seed(12345);
  game->SetSession({Define::GameMode::normal, Mode(2), 17, std::nullopt});
  game->StartNewGame();
  const std::vector<int> seeded = Faces();
  ASSERT_FALSE(seeded.empty());

  engine::Random::Shared().Seed(1);  // the seed of the session wins over where the source stands
  game->SetSession({Define::GameMode::normal, Mode(2), 17, 12345});
  game->StartNewGame();
  EXPECT_EQ(Faces(), seeded);
  EXPECT_EQ(host.CountLog("SendStartGameLog start level: 77"), 2);

  // The same session started again deals on from the source, not the seed's deal once more.
  EXPECT_FALSE(game->Session().seed.has_value());
  game->StartNewGame();
  EXPECT_NE(Faces(), seeded);
  EXPECT_EQ(game->Session().level, 17);
}

}  // namespace
