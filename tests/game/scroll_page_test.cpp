// The exponentially approaching paged view and the controller that splits drags between two views.
#include "game/ui/DragEventController.h"
#include "game/ui/ScrollPage.h"
#include "tests/game/ScrollTestSupport.h"

using namespace scroll_test;

namespace {

class ApproachingPages : public ScrollFixture {
 protected:
  void SetUp() override {
    row = TopLeft(view, "Row", {3 * 720, 1000});
    view->scrollRect->content = row;
    view->scrollRect->horizontal = true;
    AddScrollRect();
    sp = view->AddComponent<ScrollPage>();
    for (int i = 0; i < 3; ++i) {
      sp->ui_pages.push_back(TopLeft(row, "Page" + std::to_string(i), {720, 1000}, 720.0f * i));
      sp->ui_Titles.push_back(canvas->AddChild("Title" + std::to_string(i)));
      engine::Node* t = canvas->AddChild("Toggle" + std::to_string(i));
      t->AddChild("Mark");
      sp->ui_Toggles.push_back(t);
    }
    host.RunFrames(1);
  }
  float Position() { return view->GetComponent<ScrollRect>()->horizontalNormalizedPosition(); }
  engine::Node* row = nullptr;
  ScrollPage* sp = nullptr;
};

}  // namespace

TEST_F(ApproachingPages, ADragPastAHundredthOfAPageApproachesTheNextPage) {
  EXPECT_EQ(sp->pages, (std::vector<float>{0, 0.5f, 1}));
  EXPECT_TRUE(sp->ui_Toggles[0]->child(0)->activeSelf());
  // 0.004 of the row (below a hundredth of the 0.5 page step) goes back.
  DragContent(At(400, 500), {-0.004f * 1440, 0});
  EXPECT_FLOAT_EQ(sp->targethorizontal, 0);
  host.RunSeconds(1.5);
  EXPECT_NEAR(Position(), 0, 2e-3);

  DragContent(At(400, 500), {-0.01f * 1440, 0});
  EXPECT_FLOAT_EQ(sp->targethorizontal, 0.5f);
  host.RunFrames(1);
  const float first = Position();
  host.RunFrames(1);
  EXPECT_GT(Position(), first);  // a little nearer each frame
  host.RunSeconds(1.5);
  EXPECT_NEAR(Position(), 0.5f, 2e-3);
  EXPECT_TRUE(sp->ui_Titles[1]->activeSelf());
  EXPECT_FALSE(sp->ui_Titles[0]->activeSelf());
  EXPECT_TRUE(sp->ui_Toggles[1]->child(0)->activeSelf());
}

TEST_F(ApproachingPages, NothingMovesBeforeTheStartDelayAndPositionsFollowVisiblePages) {
  sp->startime = host.runtime().clock().time();
  sp->MoveToPageIndex(2);
  host.RunFrames(4);  // 0.08 s < 0.1 s
  EXPECT_NEAR(Position(), 0, 1e-6);
  host.RunSeconds(2);
  EXPECT_NEAR(Position(), 1, 2e-3);

  sp->ui_pages[2]->SetActive(false);
  sp->SetScrollPages(sp->ui_pages);
  EXPECT_EQ(sp->pages, (std::vector<float>{0, 1}));
  EXPECT_FALSE(sp->ui_Toggles[2]->activeSelf());
  EXPECT_TRUE(sp->ui_Toggles[1]->activeSelf());
  sp->MoveToPageIndex(9);  // limited to the last page
  EXPECT_FLOAT_EQ(sp->targethorizontal, 1);
}

TEST_F(ScrollFixture, DragEventControllerSendsEachDragToTheViewOfItsAxis) {
  engine::Node* rowH = TopLeft(view, "Row", {2000, 1000});
  view->scrollRect->content = rowH;
  view->scrollRect->horizontal = true;
  ScrollRect* horizontal = AddScrollRect();
  engine::Node* other = canvas->AddChild("ListView");
  other->rect.sizeDelta = {720, 1000};
  other->scrollRect.emplace();
  other->scrollRect->vertical = true;
  engine::Node* list = TopLeft(other, "List", {720, 3000});
  other->scrollRect->content = list;
  ScrollRect* verticalView = other->AddComponent<ScrollRect>();
  auto* ctrl = canvas->AddChild("Drags")->AddComponent<DragEventController>();
  ctrl->mHorizontalScroll = horizontal;
  ctrl->mVerticalScroll = verticalView;
  ctrl->Awake();  // fields set in code after it woke: take the drags now
  view->scrollRect->inertia = other->scrollRect->inertia = false;

  // Sent to the horizontal view's hooks, mostly vertical; both views began where the drag began, so
  // the chosen one follows the whole movement.
  DragContent(At(300, 300), {0, 200});
  EXPECT_NEAR(list->rect.anchoredPosition.y, 201, 1e-3);
  EXPECT_NEAR(rowH->rect.anchoredPosition.x, 0, 1e-3);
  EXPECT_FALSE(horizontal->dragging());
  EXPECT_FALSE(ctrl->mTargetScroll);

  other->scrollRect->onBeginDrag(At(300, 300));
  other->scrollRect->onDrag(At(299, 300));
  EXPECT_EQ(ctrl->mTargetScroll.get(), horizontal);
  EXPECT_FALSE(verticalView->dragging());  // the other view let go at once
  other->scrollRect->onDrag(At(150, 310));
  other->scrollRect->onEndDrag(At(150, 310));
  EXPECT_NEAR(rowH->rect.anchoredPosition.x, -150, 1e-3);
  EXPECT_NEAR(list->rect.anchoredPosition.y, 201, 1e-3);
}
