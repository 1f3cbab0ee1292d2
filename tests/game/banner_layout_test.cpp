// With a banner strip the screens keep the full width and get the shorter height, as on a phone with a
// shorter view: no side strips, the bottom bar across the whole width just above the banner, and the
// board drawn between the header and the bar; when the banner goes, the board fills the full height again.
#include <algorithm>

#include "engine/platform/PlatformInfo.h"
#include "engine/scene/Layout.h"
#include "game/rules/BoardGeometry.h"
#include "tests/game/ScreensFixture.h"

namespace {

struct Box {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

void Widen(Box& b, const engine::Node* node) {
  const engine::Transform2D to = engine::Layout::NodeToCanvas(node);
  const engine::Rect r = engine::Layout::LocalRect(node);
  for (engine::Vec2 c : {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.w, r.y + r.h},
                         engine::Vec2{r.x, r.y + r.h}, engine::Vec2{r.x + r.w, r.y}}) {
    const engine::Vec2 p = to.Apply(c);
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
  }
}

class BannerLayout : public ScreensFixture {
 protected:
  ~BannerLayout() override { engine::PlatformInfo::SetBannerStrips({}); }
  Box Bodies() {
    Box b;
    for (UIMahjong* t : game->uiMjList) {
      if (engine::Node* body = t->mBody.get()) Widen(b, body);
    }
    return b;
  }
  Box Of(const std::string& path) {
    Box b;
    Widen(b, host.Find(path));
    return b;
  }
};

TEST_F(BannerLayout, ABottomBannerShortensTheViewAndTheBoardFitsBetweenHeaderAndBar) {
  const float banner = 110;
  engine::PlatformInfo::SetBannerStrips({0, banner});
  OpenLevel(1, 1);
  host.RunSeconds(2);
  const Box bar = Of("Canvas/UIGame/BottomBar");
  EXPECT_NEAR(bar.left, 0, 0.5f) << "a strip at the side of the bottom bar";
  EXPECT_NEAR(bar.right, 720, 0.5f);
  EXPECT_NEAR(bar.bottom, banner, 0.5f) << "the bar does not sit on the banner";
  const Box option = Of("Canvas/UIGame/Header");
  EXPECT_NEAR(option.top, 1280, 0.5f) << "the header left the top of the screen";
  const Box board = Bodies();
  EXPECT_GE(board.left, 0);
  EXPECT_LE(board.right, 720);
  EXPECT_GE(board.bottom, bar.top) << "the board runs under the bottom bar";
  EXPECT_LE(board.top, 1280 - 110);
  EXPECT_NEAR((board.left + board.right) / 2, 360, 2);

  // The banner goes: the full height again, and the board as it is drawn without a banner.
  engine::PlatformInfo::SetBannerStrips({});
  host.RunFrames(3);
  EXPECT_NEAR(Of("Canvas/UIGame/BottomBar").bottom, 0, 0.5f);
  const Box full = Bodies();
  EXPECT_GT(full.top - full.bottom, board.top - board.bottom) << "the board stayed shrunk";
  EXPECT_NEAR((full.left + full.right) / 2, 360, 2);
}

}  // namespace
