// The screens' paged view: axis lock, the page snap and its threshold, the six-step snap, titles and
// toggles, and the row visibility window.
#include "game/ui/UIScrollRectController.h"
#include "tests/game/ScrollTestSupport.h"

using namespace scroll_test;

namespace {

class PagedView : public ScrollFixture {
 protected:
  // Three page areas in a row; the controller is told how many are in use.
  void Build(int rows = 12, float rowHeight = 100, bool containVertical = false, float itemHeight = 0) {
    row = TopLeft(view, "Row", {3 * 720, 1000});
    view->scrollRect->content = row;  // the row is the content until a drag chooses
    AddScrollRect();
    ctrl = view->AddComponent<UIScrollRectController>();
    ctrl->containVertical = containVertical;
    ctrl->itemHeight = itemHeight;
    for (int i = 0; i < 3; ++i) {
      ctrl->verticalScrollAreas.push_back(
          ListPage(row, "Page" + std::to_string(i), {720, rowHeight * rows}, 0, rows, rowHeight));
      ctrl->ui_Titles.push_back(canvas->AddChild("Title" + std::to_string(i)));
      engine::Node* toggle = canvas->AddChild("Toggle" + std::to_string(i));
      toggle->AddChild("Mark");
      ctrl->ui_Toggles.push_back(toggle);
    }
    ctrl->horizontalScrollArea = row;
    host.RunFrames(1);  // Start: all areas, then a snap to page 0
    host.RunFrames(6);
  }
  float Normalized() { return view->GetComponent<ScrollRect>()->NormalizedPositionOf(row).x; }
  bool TitleShown(int i) { return ctrl->ui_Titles[i]->activeSelf(); }
  bool Mark(int i) { return ctrl->ui_Toggles[i]->child(0)->activeSelf(); }

  engine::Node* row = nullptr;
  UIScrollRectController* ctrl = nullptr;
};

struct SnapCase {
  const char* name;
  int pages;
  int startPage;
  float endAt;  // the row's normalized position when the drag ends
  int expectedPage;
};

class PageSnap : public PagedView, public ::testing::WithParamInterface<SnapCase> {};

}  // namespace

TEST_P(PageSnap, EndOfAHorizontalDragSnapsByTheHundredthOfAPageRule) {
  const SnapCase& c = GetParam();
  Build();
  ctrl->SetPageNum(c.pages);
  ctrl->MoveToPageIndex(c.startPage);
  host.RunFrames(8);
  ASSERT_EQ(ctrl->currentPagePositionsIndex, c.startPage);
  const float start = ctrl->pagePositions[c.startPage];
  const float hidden = (c.pages - 1) * 720.0f;
  const float dx = (c.endAt - start) * hidden;  // the row moves left as the position grows
  DragContent(At(360, 500), {-dx, 0});
  EXPECT_TRUE(view->scrollRect->horizontal);
  EXPECT_FALSE(view->scrollRect->vertical);
  host.RunFrames(8);
  EXPECT_EQ(ctrl->currentPagePositionsIndex, c.expectedPage);
  EXPECT_NEAR(Normalized(), ctrl->pagePositions[c.expectedPage], 1e-4);
  EXPECT_TRUE(TitleShown(c.expectedPage));
  EXPECT_TRUE(Mark(c.expectedPage));
}

INSTANTIATE_TEST_SUITE_P(Scroll, PageSnap,
                         ::testing::Values(SnapCase{"BelowThresholdBack", 2, 0, 0.004f, 0},
                                           SnapCase{"AboveThresholdOn", 2, 0, 0.02f, 1},
                                           SnapCase{"BackwardFromLast", 2, 1, 0.97f, 0},
                                           SnapCase{"FarDragStillOnePage", 3, 0, 0.9f, 1},
                                           SnapCase{"PastTheEndStays", 3, 2, 1.05f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagedView, WithOnePageNoDragChangesThePage) {
  Build();
  ctrl->SetPageNum(1);
  EXPECT_EQ(ctrl->pagePositions, std::vector<float>{0});
  EXPECT_FALSE(ctrl->CanMove(0.5f));
  for (float dx : {300.0f, -300.0f}) {
    DragContent(At(360, 500), {-dx, 0});
    host.RunFrames(10);
    EXPECT_EQ(ctrl->currentPagePositionsIndex, 0);
    EXPECT_NEAR(row->rect.anchoredPosition.x, 0, 0.5);
  }
  EXPECT_FALSE(ctrl->verticalScrollAreas[1]->activeSelf());
}

TEST_F(PagedView, MostlyVerticalDragScrollsTheCurrentPageList) {
  Build();
  ctrl->SetPageNum(2);
  // The movement before the axis is chosen is not applied: 100 of the 200 scroll the list.
  Swipe(At(360, 300), At(350, 500), 2);
  EXPECT_TRUE(view->scrollRect->vertical);
  EXPECT_FALSE(view->scrollRect->horizontal);
  EXPECT_EQ(view->scrollRect->content.get(), ctrl->verticalScrollAreas[0].get());
  EXPECT_NEAR(ctrl->verticalScrollAreas[0]->rect.anchoredPosition.y, 100, 1e-3);
  EXPECT_NEAR(row->rect.anchoredPosition.x, 0, 1e-3);
  host.RunFrames(10);
  EXPECT_EQ(ctrl->currentPagePositionsIndex, 0);
}

TEST_F(PagedView, SnapReachesThePageOnItsSixthFrame) {
  Build();
  ctrl->SetPageNum(2);
  ctrl->MoveToPageIndex(1);
  // One step per end of frame, each t of the remaining way: 0.5, 0.6, ... 1.0.
  std::vector<float> seen{Normalized()};
  for (int i = 0; i < 5; ++i) {
    host.RunFrames(1);
    seen.push_back(Normalized());
  }
  const std::vector<float> expected{0.5f, 0.8f, 0.94f, 0.988f, 0.9988f, 1.0f};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 2e-4) << "step " << i + 1;
  EXPECT_EQ(ctrl->currentPagePositionsIndex, 0);  // the page changes after the last step
  host.RunFrames(1);
  EXPECT_EQ(ctrl->currentPagePositionsIndex, 1);
  EXPECT_TRUE(TitleShown(1));
  EXPECT_FALSE(TitleShown(0));
  EXPECT_TRUE(Mark(1));
  EXPECT_FALSE(Mark(0));
  EXPECT_TRUE(ctrl->ui_Toggles[1]->activeSelf());
  EXPECT_FALSE(ctrl->ui_Toggles[2]->activeSelf());  // only as many toggles as pages
}

TEST_F(PagedView, ContentClearedDuringTheSnapPutsTheRowBackOnTheOldPage) {
  Build();
  ctrl->SetPageNum(2);
  ctrl->MoveToPageIndex(1);
  host.RunFrames(2);
  EXPECT_GT(Normalized(), 0.5f);
  BeginDrag(At(360, 500));  // a new drag clears the content
  EXPECT_EQ(view->scrollRect->content.get(), nullptr);
  host.RunFrames(1);
  EXPECT_NEAR(Normalized(), 0, 1e-4);
  host.RunFrames(10);
  EXPECT_NEAR(Normalized(), 0, 1e-4);
  EXPECT_EQ(ctrl->currentPagePositionsIndex, 0);
  EXPECT_TRUE(TitleShown(0));
}

struct WindowCase {
  const char* name;
  float itemHeight;
  float itemSpacing;
  float listY;   // how far the list has scrolled up
  int firstRow;  // the first row shown
};

class RowWindow : public PagedView, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(RowWindow, ShowsEightRowsFromTheScrolledRow) {
  const WindowCase& c = GetParam();
  Build(14, 100);
  ctrl->containVertical = true;
  ctrl->itemHeight = c.itemHeight;
  ctrl->itemSpacing = c.itemSpacing;
  engine::Node* area = ctrl->verticalScrollAreas[0].get();
  area->rect.anchoredPosition.y = c.listY;
  ctrl->SetPageItemsVisible({0, 0});  // the first area is done at once, one area per frame after
  for (int i = 0; i < 14; ++i) {
    const bool shown = i >= c.firstRow && i < c.firstRow + 8;
    EXPECT_EQ(area->child(i)->child(0)->activeSelf(), shown) << "row " << i;
  }
  engine::Node* second = ctrl->verticalScrollAreas[1].get();
  EXPECT_TRUE(second->child(10)->child(0)->activeSelf());  // not reached yet
  host.RunFrames(1);
  EXPECT_FALSE(second->child(10)->child(0)->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Scroll, RowWindow,
                         ::testing::Values(WindowCase{"ZeroUnitCountsIn210", 0, 0, 420, 2},
                                           WindowCase{"NegativeUnitCountsIn210", -10, 5, 650, 3},
                                           WindowCase{"RowsOfItemAndSpacing", 100, 5, 420, 4},
                                           WindowCase{"AboveTheTopIsRowZero", 100, 5, -80, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagedView, ScrollingAListRefreshesItsWindowThroughValueChanges) {
  Build(20, 100, true, 100);
  engine::Node* area = ctrl->verticalScrollAreas[0].get();
  EXPECT_FALSE(area->child(9)->child(0)->activeSelf());
  view->scrollRect->inertia = false;
  DragContent(At(360, 200), {0, 500});  // 500 up: rows 5.. shown
  host.RunFrames(2);
  EXPECT_FALSE(area->child(4)->child(0)->activeSelf());
  EXPECT_TRUE(area->child(5)->child(0)->activeSelf());
  EXPECT_TRUE(area->child(12)->child(0)->activeSelf());
  EXPECT_FALSE(area->child(13)->child(0)->activeSelf());
}
