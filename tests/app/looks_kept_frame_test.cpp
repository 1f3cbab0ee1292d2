// The window's picture on the software renderer is the last frame with only its changed regions drawn
// again. Played on the real main scene with the generated tile pictures, a board shows what a full
// redraw of the same moment shows (checked every third frame, and every frame while it is cleared):
// through the move-in, pairs flying off, a pulsing hint, a shaking blocked tile, an undo, the shuffle
// offer and the shuffle, and the win with its confetti.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frontend/Screenshot.h"
#include "engine/scene/GridLayout.h"
#include "tests/app/LooksFixture.h"

namespace looks {
namespace {

class KeptFrameTest : public LooksFixture {
 protected:
  KeptFrameTest() { EXPECT_TRUE(copy.ok()) << SDL_GetError(); }

  // Runs frames as the window does (particles advanced, then only the changed regions drawn over the
  // kept frame) and compares the kept frame with a full redraw at every `every`-th frame.
  void PlayFrames(int frames, const std::string& stage, int every = 3) {
    for (int i = 0; i < frames && !stop; ++i) {
      host.RunFrames(1);
      particles.Advance(host.runtime().scenes(), 1.0f / 60);
      engine::GridLayout::ApplyAll(host.runtime().scenes());
      renderer->DrawChanges(host.runtime().scenes(), &particles);
      redrawn += renderer->stats().pixels;
      ++drawn;
      if (i % every == every - 1 || i == frames - 1) ExpectSameAsFullRedraw(stage, i);
    }
  }

  // The full redraw is the same renderer's, so that both read the same caches (a sprite that keeps
  // changing size is drawn scaled once it has had its copies); the next frames are drawn over it.
  void ExpectSameAsFullRedraw(const std::string& stage, int frame) {
    copy.Keep(surface);
    renderer->DrawFrame(host.runtime().scenes(), &particles);
    const auto dir = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "test-output" / "kept-frame";
    const std::string where = copy.Differences(surface, sdlRenderer, dir.string(), stage, "kept", "full");
    if (where.empty()) return;
    ADD_FAILURE() << stage << ", frame " << frame << ": the kept frame differs from a full redraw in "
                  << where;
    stop = true;
  }

  // Two free pairs that are still on the board take off.
  void TakeTwoPairs() {
    int taken = 0;
    for (auto [a, b] : game->LastDeal().pairs) {
      if (taken == 2) break;
      const auto& list = game->uiMjList;
      if (std::count(list.begin(), list.end(), a) && std::count(list.begin(), list.end(), b) &&
          a->mCanMatch && b->mCanMatch) {
        game->MjOnclick(a);
        game->MjOnclick(b);
        ++taken;
      }
    }
    EXPECT_EQ(taken, 2);
  }
  void ShakeABlockedTile() {
    for (UIMahjong* t : game->uiMjList) {
      if (!t->mCanMatch) {
        t->Onclick();
        return;
      }
    }
    ADD_FAILURE() << "no blocked tile";
  }

  // The pairs of the last deal still on the board, one every two frames (compared every `every`-th),
  // then the win and its confetti.
  void ClearToTheWin(const std::string& prefix, int every) {
    const auto pairs = game->LastDeal().pairs;
    for (const auto& [a, b] : pairs) {
      const auto& list = game->uiMjList;
      if (!std::count(list.begin(), list.end(), a) || !std::count(list.begin(), list.end(), b)) continue;
      game->MjOnclick(a);
      game->MjOnclick(b);
      PlayFrames(2, prefix + "clearing", every);
      if (stop) return;
    }
    PlayFrames(150, prefix + "win", 5);
    EXPECT_TRUE(game->mWin) << game->uiMjList.size() << " tiles left";
  }

  FrameCopy copy;
  int64_t redrawn = 0;
  int drawn = 0;
  bool stop = false;
};

TEST_F(KeptFrameTest, APlayedBoardShowsWhatAFullRedrawShows) {
  ASSERT_TRUE(copy.ok());
  ASSERT_TRUE(renderer->KeepsFrame());
  PastLoginGift();
  Click("Canvas/UIHome/BtnPlay");
  host.RunSeconds(0.6);
  Click("Canvas/UIMenu/View/Row/Page0/Mode1");
  host.RunSeconds(0.6);
  // The kept frame starts on the level cards; the board moves in over it.
  engine::GridLayout::ApplyAll(host.runtime().scenes());
  renderer->DrawFrame(host.runtime().scenes(), &particles);
  Click("Canvas/UILevel/View/Row/Page0/Level1");
  PlayFrames(150, "move-in");
  ASSERT_TRUE(game->IsShow());
  ASSERT_FALSE(stop);

  TakeTwoPairs();
  game->ShowPairTip();
  ShakeABlockedTile();
  PlayFrames(90, "pairs-hint-shake");
  ASSERT_FALSE(stop);
  game->BackStep();
  PlayFrames(60, "undo");
  ASSERT_FALSE(stop);
  game->Shuffle();
  PlayFrames(60, "shuffle-offer");
  ASSERT_FALSE(stop);
  Click("Canvas/UIShuffle/Panel/BtnYes");
  PlayFrames(150, "shuffle");
  ASSERT_FALSE(stop);

  // The rest of the board in the order of the shuffle's deal.
  ClearToTheWin("", 1);
  // Most frames drew a small part of the canvas again, not all of it.
  EXPECT_LT(static_cast<double>(redrawn) / drawn, 0.5 * 720 * 1280);
}

// The level with the most tiles: up to nine layers, where tiles taking off and the hint pass over
// stacks of resting ones.
TEST_F(KeptFrameTest, TheLargestBoardShowsWhatAFullRedrawShows) {
  ASSERT_TRUE(copy.ok());
  OpenLevel(1, 1);
  auto* data = DataLevelCsv::Instance();
  int mode = 1, level = 1, most = 0;
  for (int m = 1; m <= static_cast<int>(data->normalLevelData.size()); ++m) {
    for (int i = 1; i <= static_cast<int>(data->normalLevelData[m - 1].size()); ++i) {
      int tiles = 0;
      for (const auto& row : data->GetLevelData("normal", m, i))
        tiles += static_cast<int>(std::count(row.begin(), row.end(), 1));
      if (tiles > most) most = tiles, mode = m, level = i;
    }
  }
  game->SetSession(PlaySession{Define::GameMode::normal,
                               DataGameProgress::Instance()->GetAllDataGameModeList()[mode - 1], level,
                               std::nullopt});
  game->StartNewGame();
  PlayFrames(150, "large-move-in");
  ASSERT_FALSE(stop);
  ASSERT_GE(game->uiMjList.size(), 140u);
  TakeTwoPairs();
  game->ShowPairTip();
  ShakeABlockedTile();
  PlayFrames(90, "large-pairs-hint-shake");
  ASSERT_FALSE(stop);
  ClearToTheWin("large-", 2);
}

}  // namespace
}  // namespace looks
