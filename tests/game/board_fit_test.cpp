// The board as drawn: every tile body (with its layer offset and thickness edge) lies inside the canvas
// with the board margin, clear of the header and the bottom bar, and the drawn board is centred.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Layout.h"
#include "game/rules/BoardGeometry.h"
#include "tests/game/BoardFixture.h"

namespace {

using game::BoardGeometry;

// The drawn board area on the canvas (y grows upwards): under the 110-unit header, above the bottom bar.
constexpr float kAreaTop = 1280 - 110;
constexpr float kAreaBottom = kAreaTop - static_cast<float>(BoardGeometry::kBoardAreaHeight);
constexpr float kMargin = static_cast<float>(BoardGeometry::kBoardMargin);
constexpr float kCentreSlack = 2;  // pixels the drawn centre may miss the area's centre by
constexpr float kEdgeSlack = 0.5f;

struct Drawn {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

class BoardFitTest : public BoardFixture {
 protected:
  static void Widen(Drawn& d, const engine::Transform2D& to, engine::Rect r) {
    for (engine::Vec2 corner : {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.w, r.y + r.h},
                                engine::Vec2{r.x, r.y + r.h}, engine::Vec2{r.x + r.w, r.y}}) {
      const engine::Vec2 p = to.Apply(corner);
      d.left = std::min(d.left, p.x);
      d.right = std::max(d.right, p.x);
      d.bottom = std::min(d.bottom, p.y);
      d.top = std::max(d.top, p.y);
    }
  }
  // The union of every tile body's rectangle on the canvas, as the template draws it.
  Drawn MeasureBodies() {
    Drawn d;
    for (UIMahjong* t : game->uiMjList) {
      if (engine::Node* body = t->mBody.get())
        Widen(d, engine::Layout::NodeToCanvas(body), engine::Layout::LocalRect(body));
    }
    return d;
  }
  // The same from each tile's placed position and the body rectangle the geometry assumes (bare tiles
  // have no body).
  Drawn MeasurePlaced() {
    Drawn d;
    const engine::Rect body{
        static_cast<float>(BoardGeometry::kTileDrawnLeft),
        static_cast<float>(BoardGeometry::kTileDrawnBottom),
        static_cast<float>(BoardGeometry::kTileDrawnRight - BoardGeometry::kTileDrawnLeft),
        static_cast<float>(BoardGeometry::kTileDrawnTop - BoardGeometry::kTileDrawnBottom)};
    for (UIMahjong* t : game->uiMjList) Widen(d, engine::Layout::NodeToCanvas(t->node()), body);
    return d;
  }

  void ExpectInsideAndCentred(const Drawn& d, const std::string& what) {
    ASSERT_FALSE(game->uiMjList.empty()) << what;
    EXPECT_GE(d.left, kMargin - kEdgeSlack) << what;
    EXPECT_LE(d.right, 720 - kMargin + kEdgeSlack) << what;
    EXPECT_LE(d.top, kAreaTop - kMargin + kEdgeSlack) << what;
    EXPECT_GE(d.bottom, kAreaBottom + kMargin - kEdgeSlack) << what;
    EXPECT_NEAR((d.left + d.right) / 2, 360, kCentreSlack) << what;
    EXPECT_NEAR((d.top + d.bottom) / 2, (kAreaTop + kAreaBottom) / 2, kCentreSlack) << what;
  }

  // Puts every layer where the show movement ends (8 units right and up per layer index).
  void LayersMovedIn() {
    for (int i = 0; i < UIGame::kLayers; ++i) {
      const float offset = static_cast<float>(BoardGeometry::kShowLayerOffset * i);
      game->mBoardLayer[i]->node()->SetLocalPosition({offset, offset, 0});
    }
  }
};

}  // namespace

// The boards reported cut off, and a small and a tall one, after the real show movement has ended.
TEST_F(BoardFitTest, ShownBoardsLieInsideTheAreaAndAreCentred) {
  struct Case {
    int mode, level;
    Define::GameMode kind;
  };
  const Case cases[] = {{20, 60, Define::GameMode::normal}, {15, 60, Define::GameMode::normal},
                        {20, 30, Define::GameMode::normal}, {3, 124, Define::GameMode::daily},
                        {1, 1, Define::GameMode::normal},   {19, 45, Define::GameMode::normal}};
  for (const Case& c : cases) {
    StartLevel(c.mode, c.level, c.kind);
    host.RunSeconds(BoardGeometry::kShowStartDelay + UIGame::kLayers * 0.25 + 0.5);
    const std::string what = (c.kind == Define::GameMode::daily ? "daily " : "") + std::to_string(c.mode) +
                             ":" + std::to_string(c.level);
    const Drawn bodies = MeasureBodies();
    ExpectInsideAndCentred(bodies, what);
    // The body rectangle the fit assumes is the one the tile template draws.
    const Drawn placed = MeasurePlaced();
    EXPECT_NEAR(placed.left, bodies.left, 1e-2) << what;
    EXPECT_NEAR(placed.right, bodies.right, 1e-2) << what;
    EXPECT_NEAR(placed.top, bodies.top, 1e-2) << what;
    EXPECT_NEAR(placed.bottom, bodies.bottom, 1e-2) << what;
    game->RecycleAllMj();
    host.RunFrames(1);
  }
}

// Every layout of every pack, with its layers placed where the show movement ends (bare tiles, for
// speed: the body rectangle is the one checked against the template above).
TEST_F(BoardFitTest, EveryPackedLayoutIsDrawnInsideTheAreaAndCentred) {
  LoadPacks();
  game->tileFactory = UIGame::BareTile;
  auto* data = DataLevelCsv::Instance();
  int boards = 0;
  for (int kind = 0; kind < 2; ++kind) {
    const auto& chapters = kind == 0 ? data->normalLevelData : data->dailyLevelData;
    for (int chapter = 1; chapter <= static_cast<int>(chapters.size()); ++chapter) {
      for (int level = 1; level <= static_cast<int>(chapters[chapter - 1].size()); ++level) {
        StartLevel(chapter, level, kind == 0 ? Define::GameMode::normal : Define::GameMode::daily);
        LayersMovedIn();
        ExpectInsideAndCentred(
            MeasurePlaced(), (kind ? "daily " : "") + std::to_string(chapter) + ":" + std::to_string(level));
        if (HasFailure()) return;  // one board's numbers are enough to read
        game->RecycleAllMj();
        host.RunFrames(1);
        ++boards;
      }
    }
  }
  EXPECT_EQ(boards, 20 * 60 + 3 * 124);
}

// Where the formula's scale already leaves the drawn board inside the area it stays; the centring alone
// moves the board.
TEST(BoardGeometryFitDrawn, KeepsTheFormulaScaleWhereItFitsAndLowersItOnlyWhereNot) {
  struct Case {
    const char* name;
    std::vector<game::TileAnchor> tiles;
    bool formulaKept;
  };
  const Case cases[] = {
      {"one tile", {{0, 0, 0}}, true},
      {"two by two", {{0, 0, 0}, {0, 0, 2}, {0, 2, 0}, {0, 2, 2}}, true},
      {"row of four", {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}}, false},  // width-limited
      {"sixteen columns wide", {{0, 0, 0}, {0, 0, 30}}, false},  // width-limited: the edges run over
      {"fifteen rows tall", {{0, 0, 0}, {0, 14, 0}}, true},
  };
  for (const Case& c : cases) {
    const game::LevelLayout layout = game::LevelLayout::FromAnchors(c.tiles);
    const game::BoardFit formula = BoardGeometry::Fit(layout);
    const game::BoardFit shown = BoardGeometry::ShownFit(layout);
    EXPECT_EQ(shown.scale == formula.scale, c.formulaKept) << c.name;
    EXPECT_LE(shown.scale, formula.scale) << c.name;
    const game::BoardExtent e = BoardGeometry::ExtentOf(layout);
    EXPECT_LE(e.Width() * shown.scale, 720 - 2 * BoardGeometry::kBoardMargin + 1e-9) << c.name;
    EXPECT_LE(e.Height() * shown.scale,
              BoardGeometry::kBoardAreaHeight - 2 * BoardGeometry::kBoardMargin + 1e-9)
        << c.name;
  }
}
