// The view that makes its pages from a sample: layout of copies, locating pages and rows, page removal,
// toggle padding, drags that move one page, and the automatic back-and-forth scrolling.
#include "game/ui/BoxLayout.h"
#include "game/ui/UIScrollRectController1.h"
#include "tests/game/ScrollTestSupport.h"

using namespace scroll_test;

namespace {

// Builds a row of pages copied from one sample list and checks where the controller puts the row,
// the pages and their list rows. Build creates the nodes, fills in the controller's fields and
// runs one frame; each test then calls SetMaxPageNum before it locates, removes, drags or
// auto-scrolls. Page i stands at 40 + 620 * i in the row, and the row moves to negative x to bring
// later pages into view, so RowX() is the shared measure of horizontal position.
class MadePages : public ScrollFixture {
 protected:
  // Pages 600 wide, 20 apart, 40 from the ends, in a 720-wide viewport; lists of 15 rows of 100.
  void Build() {
    row = TopLeft(view, "Row", {720, 1000});
    view->scrollRect->content = row;
    AddScrollRect();
    ctrl = view->AddComponent<UIScrollRectController1>();
    ctrl->viewPort = view;
    ctrl->horizontalScrollArea = row;
    ctrl->pageSample = ListPage(row, "Page", {600, 1500}, 0, 15, 100);
    ctrl->titleSample = canvas->AddChild("Title");
    engine::Node* toggles = canvas->AddChild("Toggles");
    toggles->rect.sizeDelta = {400, 40};
    toggles->AddComponent<BoxLayout>()->horizontal = true;
    ctrl->togglesLayout = toggles;
    engine::Node* toggle = toggles->AddChild("Toggle");
    toggle->rect.sizeDelta = {40, 40};
    // The mark has to be the toggle's first child: the tests read child(0) to see which page is
    // marked as current.
    toggle->AddChild("Mark");
    ctrl->toggleSample = toggle;
    ctrl->pageSpace = 20;
    ctrl->eageSpace = 40;
    ctrl->verticalItemHeight = 100;
    // All fields must be set before this frame, because Start works from them.
    host.RunFrames(1);  // Start
  }
  float RowX() const { return row->rect.anchoredPosition.x; }

  engine::Node* row = nullptr;
  UIScrollRectController1* ctrl = nullptr;
};

}  // namespace

TEST_F(MadePages, SetMaxPageNumCopiesTheSamplesAndLaysOutTheRow) {
  Build();
  // Both counts are there before SetMaxPageNum, so they come from the frame run in Build. The
  // divisions drop the remainder: 720 / 600 gives 1, plus 2 makes 3.
  EXPECT_EQ(ctrl->canShowVerticalItemNum, 12);   // 1000 / 100 + 2
  EXPECT_EQ(ctrl->canShowHorizontalPageNum, 3);  // 720 / 600 + 2
  ctrl->SetMaxPageNum(3);
  ASSERT_EQ(ctrl->GetPages().size(), 3u);
  // The first page starts at the end gap of 40, and each next one is a page and a gap further: 600
  // + 20 = 620.
  const float xs[] = {40, 660, 1280};
  for (int i = 0; i < 3; ++i) {
    engine::Node* p = ctrl->GetPages()[i].get();
    EXPECT_FLOAT_EQ(p->rect.anchoredPosition.x, xs[i]);
    EXPECT_EQ(p->parent(), row);
    EXPECT_EQ(p->childCount(), 15u);  // the copy carries the sample's rows
    EXPECT_NE(p->child(3)->child(0), nullptr);
  }
  EXPECT_FLOAT_EQ(row->Size().x, 1920);  // 40 * 2 + 620 * 3 - 20
  EXPECT_EQ(ctrl->titles.size(), 3u);
  EXPECT_EQ(ctrl->toggles.size(), 3u);
  EXPECT_TRUE(ctrl->titles[0]->activeSelf());
  EXPECT_FALSE(ctrl->titles[1]->activeSelf());
  EXPECT_TRUE(ctrl->toggles[0]->child(0)->activeSelf());
  // (400 - (40 * 0.2 * 2 + 40 * 1.5 * 3)) / 2
  EXPECT_FLOAT_EQ(ctrl->togglesLayout->GetComponent<BoxLayout>()->paddingLeft, 102);
  // The toggles take 16 + 180 = 196 of the 400, and the remaining 204 is split into 102 on each
  // side, which keeps them centred.
  EXPECT_FLOAT_EQ(ctrl->togglesLayout->GetComponent<BoxLayout>()->paddingRight, 102);

  ctrl->SetMaxPageNum(3);  // again: the copies are reused
  EXPECT_EQ(ctrl->GetPages().size(), 3u);
  // Three children in all: no sample is left in the row beside the three pages, and the second
  // call added none.
  EXPECT_EQ(row->childCount(), 3u);
}

// The space is a number of pages kept before the target, and rowX is the row's expected x.
struct LocateCase {
  const char* name;
  int pages;
  int index;
  int space;
  float rowX;
};

class Locate : public MadePages, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(Locate, CentresOnlyInnerPagesAndNeverPassesTheEnd) {
  const LocateCase& c = GetParam();
  Build();
  ctrl->SetMaxPageNum(c.pages);
  // Without animation the row is in place when the call returns, so no frame is run before the
  // checks.
  ctrl->LocateTargetHorizontalItem(c.index, c.space, false, false);
  EXPECT_FLOAT_EQ(RowX(), c.rowX);
  EXPECT_GE(RowX(), -(row->Size().x - 720));
  // The index is clamped to the existing pages, but the space does not shift it: LastWithSpace
  // still makes page 2 the current one.
  EXPECT_EQ(ctrl->currentPageIndex, std::clamp(c.index, 0, c.pages - 1));
}

// An inner page is centred by leaving (720 - 600) / 2 = 60 before it: page 1 at 660 gives -600,
// page 2 of four at 1280 gives -1220. The last page is limited by the row's end: 1920 - 720 = 1200
// for three pages, 2540 - 720 = 1820 for four. With a space of 1 the last page moves the row by
// one page step only, -620.
INSTANTIATE_TEST_SUITE_P(Scroll, Locate,
                         ::testing::Values(LocateCase{"First", 3, 0, 0, 0},
                                           LocateCase{"InnerCentred", 3, 1, 0, -600},
                                           LocateCase{"LastAtTheEnd", 3, 2, 0, -1200},
                                           LocateCase{"LastWithSpace", 3, 2, 1, -620},
                                           LocateCase{"IndexClampedHigh", 3, 7, 0, -1200},
                                           LocateCase{"IndexClampedLow", 3, -3, 0, 0},
                                           LocateCase{"SecondOfFourCentred", 4, 2, 0, -1220},
                                           LocateCase{"LastOfFourLimited", 4, 3, 0, -1820}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MadePages, AnimatedLocateMakesTwoStepsPerFrame) {
  Build();
  ctrl->SetMaxPageNum(3);
  ctrl->LocateTargetHorizontalItem(1, 0, true, false);
  EXPECT_FLOAT_EQ(RowX(), -120);  // steps 1 and 2 of 10 at once
  // The current page changes at the call, while the row is still on its way.
  EXPECT_EQ(ctrl->currentPageIndex, 1);
  host.RunFrames(3);
  // Each step is 60 of the 600. The call made two and three frames add six, so eight steps give
  // -480; the next frame makes the last two.
  EXPECT_FLOAT_EQ(RowX(), -480);
  host.RunFrames(1);
  EXPECT_FLOAT_EQ(RowX(), -600);

  ctrl->LocateTargetHorizontalItem(0, 0, true, true);  // longer: 25 steps, 13 frames
  // The call makes steps 1 and 2 and eleven frames bring it to 24 of 25, so the row is still short
  // of 0; the twelfth frame makes the single step left.
  host.RunFrames(11);
  EXPECT_GT(RowX(), -600);
  EXPECT_LT(RowX(), 0);
  host.RunFrames(1);
  EXPECT_NEAR(RowX(), 0, 1e-3);
}

// The page moves up by a positive y, at most the list's 1500 less the visible 1000. Row 3 gives
// 300, or 200 with one row kept above it, and row 8 would give 800 but stops at 500.
struct VerticalCase {
  const char* name;
  int index;
  int space;
  float pageY;
};

class LocateRow : public MadePages, public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(LocateRow, BringsTheRowUpWithoutPassingTheListEnd) {
  const VerticalCase& c = GetParam();
  Build();
  ctrl->SetMaxPageNum(2);
  ctrl->LocateTargetVerticalItem(c.index, c.space, false, false);
  engine::Node* page = ctrl->GetPages()[0].get();
  EXPECT_FLOAT_EQ(page->rect.anchoredPosition.y, c.pageY);
  // Twelve rows from the first visible one have their content switched on. At 200 these are rows 2
  // to 13, so row 14 is off; at 500 the window runs past the list and rows 5 to 14 are on. The
  // check looks at the row's child, not at the row node.
  const int first = std::max(0, static_cast<int>(c.pageY / 100));
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(page->child(i)->child(0)->activeSelf(), i >= first && i < first + 12) << "row " << i;
}

INSTANTIATE_TEST_SUITE_P(Scroll, LocateRow,
                         ::testing::Values(VerticalCase{"Top", 0, 0, 0}, VerticalCase{"Negative", -4, 0, 0},
                                           VerticalCase{"Inside", 3, 0, 300},
                                           VerticalCase{"WithSpace", 3, 1, 200},
                                           VerticalCase{"PastTheEnd", 8, 0, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MadePages, RemovePageMovesItLastAndRelaysTheRest) {
  Build();
  ctrl->SetMaxPageNum(3);
  // The pointers are taken before the removal because it changes the order of the page list.
  engine::Node* first = ctrl->GetPages()[0].get();
  engine::Node* second = ctrl->GetPages()[1].get();
  ctrl->LocateTargetHorizontalItem(2, 0, false, false);
  ctrl->RemovePage(first);
  EXPECT_EQ(ctrl->pageNum, 2);
  // A removed page is not destroyed: it is switched off and kept behind the pages in use, so
  // GetPages() can be longer than pageNum.
  EXPECT_EQ(ctrl->GetPages()[2].get(), first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FLOAT_EQ(second->rect.anchoredPosition.x, 40);
  // Two pages remain: 40 * 2 + 620 * 2 - 20 = 1300.
  EXPECT_FLOAT_EQ(row->Size().x, 1300);
  EXPECT_EQ(ctrl->currentPageIndex, 1);  // it was on the last page, which no longer exists
  // Toggles go from the end, whichever page was removed, and the mark moves to the new current
  // page.
  EXPECT_FALSE(ctrl->toggles[2]->activeSelf());
  EXPECT_TRUE(ctrl->toggles[1]->child(0)->activeSelf());
  // A null page is ignored and the count stays.
  ctrl->RemovePage(nullptr);
  EXPECT_EQ(ctrl->pageNum, 2);
}

TEST_F(MadePages, AHorizontalDragMovesOnePageInItsDirection) {
  Build();
  ctrl->SetMaxPageNum(3);
  DragContent(At(500, 500), {-100, 0});
  EXPECT_EQ(ctrl->currentPageIndex, 1);
  // With no deceleration the scroll view's own inertia cannot add to the controller's move to the
  // page.
  EXPECT_FLOAT_EQ(view->scrollRect->decelerationRate, 0);
  host.RunFrames(6);
  EXPECT_NEAR(RowX(), -600, 1e-3);
  // The small vertical part does not make this a vertical drag; the larger horizontal part decides
  // the axis, and a move to the right goes back one page.
  DragContent(At(300, 500), {150, 5});
  host.RunFrames(6);
  EXPECT_EQ(ctrl->currentPageIndex, 0);
  EXPECT_NEAR(RowX(), 0, 1e-3);

  // A vertical drag scrolls the current page with the controller's deceleration.
  DragContent(At(300, 300), {0, 120});
  // The scroll view is handed the page in place of the row, so a vertical drag moves the list and
  // leaves the row where it is.
  EXPECT_EQ(view->scrollRect->content.get(), ctrl->GetPages()[0].get());
  EXPECT_FLOAT_EQ(view->scrollRect->decelerationRate, 0.168f);
  EXPECT_EQ(ctrl->currentPageIndex, 0);
}

TEST_F(MadePages, AutoScrollGoesBackAndForthOneMovePerInterval) {
  Build();
  ctrl->SetMaxPageNum(3);
  ctrl->StartAutoScroll(0.5f);
  std::vector<int> visited{ctrl->currentPageIndex};
  std::vector<double> at;
  const double start = host.runtime().clock().time();
  // Five moves at 0.5 s each fit into 2.9 s, and a sixth would be due at about 3 s.
  while (host.runtime().clock().time() - start < 2.9) {
    host.RunFrames(1);
    if (ctrl->currentPageIndex != visited.back()) {
      visited.push_back(ctrl->currentPageIndex);
      at.push_back(host.runtime().clock().time());
    }
  }
  // The direction turns at both ends without staying there for a second interval.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 1, 0, 1}));
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.5 - 1e-6);
    // A move can start only on a frame, so the gap may run over the interval, but by less than two
    // frames.
    EXPECT_LT(at[i] - at[i - 1], 0.5 + 2 * kFrame);
  }
  // A drag pauses it; it goes on afterwards, also after a drag that never chose an axis.
  ctrl->StopAutoScroll();
  // The flag stays set after the stop: it says that scrolling is wanted, which lets the end of a
  // drag start it again.
  EXPECT_TRUE(ctrl->autoScroll);
  const int stoppedAt = ctrl->currentPageIndex;
  host.RunSeconds(1.2);
  EXPECT_EQ(ctrl->currentPageIndex, stoppedAt);
  // The drag begins and ends at one point, so no axis is chosen, and its end must still resume the
  // scrolling.
  BeginDrag(At(300, 300));
  EndDrag(At(300, 300));
  // This is longer than one interval but shorter than two, so the page has moved once and cannot
  // have come back to where it stopped.
  host.RunSeconds(0.6);
  EXPECT_NE(ctrl->currentPageIndex, stoppedAt);
}
