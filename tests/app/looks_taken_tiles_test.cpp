// A taken pair leaves the board for good once its end step has run: on the real main scene drawn with the
// generated tiles, every frame after a pair's end step equals the same frame with the taken tiles hidden,
// and a tap where a taken tile was last drawn reaches the tile on the board beneath it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/HitTest.h"
#include "app/core/PointerDispatcher.h"
#include "app/frontend/Screenshot.h"
#include "engine/scene/GridLayout.h"
#include "tests/app/LooksFixture.h"

namespace looks {
namespace {

class TakenTilesTest : public LooksFixture {
 protected:
  TakenTilesTest() {
    EXPECT_TRUE(copy.ok()) << SDL_GetError();
    host.runtime().dispatchInput = [this] { pointer.Flush(host.runtime()); };
  }

  bool OnBoard(UIMahjong* t) const { return std::count(game->uiMjList.begin(), game->uiMjList.end(), t) > 0; }

  // The first pair of the deal that can be taken now, tapped as a player taps it.
  bool TapFreePair(std::pair<UIMahjong*, UIMahjong*>& taken) {
    for (auto [a, b] : game->LastDeal().pairs) {
      if (!OnBoard(a) || !OnBoard(b) || !a->mCanMatch || !b->mCanMatch) continue;
      a->Onclick();
      b->Onclick();
      taken = {a, b};
      return true;
    }
    return false;
  }

  void Frame() {
    host.RunFrames(1);
    particles.Advance(host.runtime().scenes(), 1.0f / 60);
  }

  // The frame as drawn, and drawn again with `hidden` out of sight: both must be the same picture.
  void ExpectSameWithout(const std::vector<UIMahjong*>& hidden, const std::string& stage) {
    engine::GridLayout::ApplyAll(host.runtime().scenes());
    renderer->DrawFrame(host.runtime().scenes(), &particles);
    copy.Keep(surface);
    std::vector<float> alphas;
    for (UIMahjong* t : hidden) alphas.push_back(t->node()->alpha), t->node()->alpha = 0;
    renderer->DrawFrame(host.runtime().scenes(), &particles);
    for (size_t i = 0; i < hidden.size(); ++i) hidden[i]->node()->alpha = alphas[i];
    const auto dir = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "test-output" / "taken-tiles";
    const std::string where =
        copy.Differences(surface, sdlRenderer, dir.string(), stage, "drawn", "without-taken");
    if (where.empty()) return;
    ADD_FAILURE() << stage << ": taken tiles show in " << where;
    failed = true;
  }

  // Takes the free pairs one after another, a new pair every 0.3 s (so flights overlap as in quick
  // play), and compares the frame right after each pair's end step; then the board is cleared.
  void ClearComparingAfterEachEndStep(const std::string& name) {
    ASSERT_FALSE(game->uiMjList.empty());
    const float flight = game->uiMjList.front()->mAniBezier->duration;
    // The end step runs 0.9 s after the flight; two frames more for the waits that end on a frame.
    const int endStepFrames = static_cast<int>(std::ceil((flight + 0.9f) * 60)) + 2;
    struct Taken {
      UIMahjong* a;
      UIMahjong* b;
      int endFrame;
    };
    std::vector<Taken> flying;
    std::vector<UIMahjong*> ended;
    int compared = 0;
    for (int frame = 0; frame < 60 * 120 && !failed; ++frame) {
      if (frame % 18 == 0) {
        std::pair<UIMahjong*, UIMahjong*> p;
        if (TapFreePair(p)) flying.push_back({p.first, p.second, frame + endStepFrames});
      }
      Frame();
      bool due = false;
      for (auto it = flying.begin(); it != flying.end();) {
        if (it->endFrame > frame) {
          ++it;
          continue;
        }
        ended.push_back(it->a), ended.push_back(it->b);
        it = flying.erase(it);
        due = true;
      }
      if (due) {
        ExpectSameWithout(ended, name + "-pair" + std::to_string(ended.size() / 2));
        ++compared;
      }
      if (game->uiMjList.empty() && flying.empty()) break;
    }
    EXPECT_TRUE(game->uiMjList.empty()) << name << ": " << game->uiMjList.size() << " tiles left";
    EXPECT_GT(compared, 0) << name;
  }

  FrameCopy copy;
  app::PointerDispatcher pointer;
  bool failed = false;
};

void StartLevel(UIControl* control, UIGame* game, int mode, int level) {
  game->SetSession(PlaySession{Define::GameMode::normal,
                               DataGameProgress::Instance()->GetAllDataGameModeList()[mode - 1], level,
                               std::nullopt});
  game->StartNewGame();
}

TEST_F(TakenTilesTest, NoTakenTileIsDrawnAfterItsEndStepOnThreeLevels) {
  ASSERT_TRUE(copy.ok());
  OpenLevel(1, 1);
  ClearComparingAfterEachEndStep("level-1-1");
  ASSERT_FALSE(failed);

  host.RunSeconds(1);
  StartLevel(control, game, 8, 30);
  host.RunSeconds(3);
  ClearComparingAfterEachEndStep("level-8-30");
  ASSERT_FALSE(failed);

  // The level with the most tiles.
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
  host.RunSeconds(1);
  StartLevel(control, game, mode, level);
  host.RunSeconds(4);
  ASSERT_GE(game->uiMjList.size(), 140u);
  ClearComparingAfterEachEndStep("largest");
}

// A pair meets between its two places, over the board; once its end step has run, a tap there goes to
// the board's own tile under that point.
TEST_F(TakenTilesTest, ATapWhereATakenTileWasDrawnReachesTheTileBeneath) {
  OpenLevel(1, 1);
  const float flight = game->uiMjList.front()->mAniBezier->duration;
  int checked = 0;
  for (int round = 0; checked < 3; ++round) {
    std::pair<UIMahjong*, UIMahjong*> p;
    if (!TapFreePair(p)) break;  // the board is cleared
    // The flight and the spark: the pair rests where it met, its last place on the screen.
    host.RunSeconds(flight + 0.7f);
    const engine::Vec2 place = app::HitTest::Center(p.first->node());
    host.RunSeconds(1.5);  // its end step and the panel's return
    // The board tile drawn topmost at that point, if any.
    UIMahjong* beneath = nullptr;
    for (UIMahjong* t : game->uiMjList) {
      if (app::HitTest::Contains(t->node(), place)) beneath = t;  // later layers and rows draw over
    }
    engine::Node* hit = app::HitTest::At(host.runtime().scenes(), place);
    engine::Node* target = hit ? app::HitTest::ClickTarget(hit) : nullptr;
    for (const auto& entry : game->mjPairList) {
      for (UIMahjong* taken : entry) EXPECT_NE(target, taken->node()) << "round " << round;
    }
    if (!beneath || !beneath->mCanMatch) continue;
    EXPECT_EQ(target, beneath->node()) << "round " << round;
    // A real tap there selects that tile.
    pointer.Queue({engine::PointerEventKind::Down, place, 0});
    pointer.Queue({engine::PointerEventKind::Up, place, 0});
    host.RunFrames(1);
    ASSERT_FALSE(game->mjPairList.empty());
    EXPECT_EQ(game->mjPairList.back(), std::vector<UIMahjong*>{beneath}) << "round " << round;
    game->BackStep();  // the selection is taken back for the next round
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no taken pair met over a free board tile";
}

}  // namespace
}  // namespace looks
