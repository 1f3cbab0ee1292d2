// The scroll view: drags along enabled axes, normalized position both ways, inertia, elastic and
// clamped ends, value-changed notification, and hand-over of drags to a receiver.
#include "tests/game/ScrollTestSupport.h"

using namespace scroll_test;

namespace {

class ScrollRectTest : public ScrollFixture {
 protected:
  void SetUp() override {
    // A vertical list 3000 high at the top of the viewport.
    list = TopLeft(view, "List", {720, 3000});
    view->scrollRect->content = list;
    view->scrollRect->vertical = true;
    sr = AddScrollRect();
  }
  float Y() const { return list->rect.anchoredPosition.y; }
  engine::Node* list = nullptr;
  ScrollRect* sr = nullptr;
};

struct Recorder : engine::Component, DragHandler {
  int begins = 0, drags = 0, ends = 0;
  engine::Vec2 lastDelta;
  void OnBeginDrag(const DragEvent&) override { ++begins; }
  void OnDrag(const DragEvent& e) override {
    ++drags;
    lastDelta = e.delta;
  }
  void OnEndDrag(const DragEvent&) override { ++ends; }
};

}  // namespace

TEST_F(ScrollRectTest, NormalizedPositionFollowsTheContentBothWays) {
  // At the top the vertical position is 1; 2000 units are hidden below.
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 1.0f, 1e-5);
  sr->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(Y(), 1500, 1e-3);  // 0.25 from the bottom end: 1500 of 2000 scrolled
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0.25f, 1e-5);
  sr->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(Y(), 2000, 1e-3);
  // Content no larger than the view counts as view-sized: 0 at rest, 1 once pulled below the view.
  list->rect.sizeDelta = {720, 800};
  list->rect.anchoredPosition.y = 0;
  EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0.0f);
  list->rect.anchoredPosition.y = -50;
  EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, DragMovesOnlyAlongEnabledAxesAndReportsTheChange) {
  std::vector<engine::Vec2> reported;
  sr->AddValueChangedListener([&](engine::Vec2 p) { reported.push_back(p); });
  host.RunFrames(1);
  reported.clear();
  BeginDrag(At(300, 300));
  Drag(At(250, 420));
  EXPECT_NEAR(Y(), 120, 1e-3);
  EXPECT_NEAR(list->rect.anchoredPosition.x, 0, 1e-6);  // horizontal is off
  EXPECT_TRUE(reported.empty());                        // reported in the late update
  host.RunFrames(1);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NEAR(reported[0].y, 1 - 120.0f / 2000, 1e-5);
  host.RunFrames(1);
  EXPECT_EQ(reported.size(), 1u);  // nothing moved, nothing reported
}

TEST_F(ScrollRectTest, InertiaCarriesOnAfterReleaseAndDecays) {
  Swipe(At(300, 200), At(300, 600), 4);  // 100 units per frame of 0.02 s
  const float released = Y();
  EXPECT_NEAR(released, 400, 1e-3);
  host.RunFrames(1);
  EXPECT_GT(Y(), released);
  EXPECT_GT(sr->velocity().y, 0);
  host.RunSeconds(6);
  EXPECT_EQ(sr->velocity().y, 0);  // decayed below a unit per second and stopped
  const float stopped = Y();
  host.RunFrames(5);
  EXPECT_EQ(Y(), stopped);

  // Without inertia it stops where it was let go.
  view->scrollRect->inertia = false;
  sr->SetVerticalNormalizedPosition(1);
  Swipe(At(300, 200), At(300, 600), 4);
  host.RunFrames(5);
  EXPECT_NEAR(Y(), 400, 1e-3);
}

TEST_F(ScrollRectTest, ElasticEndsGiveWayLessAndSpringBack) {
  BeginDrag(At(300, 600));
  Drag(At(300, 400));  // pulling the top of the list down past the top end
  const float pulled = Y();
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -200);  // the rubber band gives less than the pointer moved
  EndDrag(At(300, 400));
  host.RunSeconds(2);
  EXPECT_NEAR(Y(), 0, 0.5);

  // A clamped view stops at the end.
  view->scrollRect->elastic = false;
  BeginDrag(At(300, 600));
  Drag(At(300, 400));
  EXPECT_NEAR(Y(), 0, 1e-3);
  EndDrag(At(300, 400));
}

TEST_F(ScrollRectTest, ADisabledViewIgnoresDragsAndStops) {
  Swipe(At(300, 200), At(300, 600), 4);
  sr->SetViewEnabled(false);
  const float y = Y();
  host.RunFrames(5);
  EXPECT_EQ(Y(), y);
  BeginDrag(At(300, 200));
  Drag(At(300, 800));
  EXPECT_EQ(Y(), y);
}

TEST_F(ScrollRectTest, AReceiverTakesThePointerDragsAndObserversSeeThemToo) {
  auto* receiver = canvas->AddChild("Receiver")->AddComponent<Recorder>();
  auto* observer = canvas->AddChild("Observer")->AddComponent<Recorder>();
  sr->AddDragObserver(observer);
  BeginDrag(At(300, 300));
  Drag(At(300, 350));
  EXPECT_NEAR(Y(), 50, 1e-3);  // no receiver: the view handles its drags
  EXPECT_EQ(observer->drags, 1);
  EXPECT_EQ(observer->lastDelta, (engine::Vec2{0, 50}));
  EndDrag(At(300, 350));

  sr->SetDragReceiver(receiver);
  BeginDrag(At(300, 300));
  Drag(At(300, 500));
  EndDrag(At(300, 500));
  EXPECT_NEAR(Y(), 50, 1e-3);
  EXPECT_EQ(receiver->begins, 1);
  EXPECT_EQ(receiver->drags, 1);
  EXPECT_EQ(receiver->ends, 1);
  EXPECT_EQ(observer->ends, 2);
  // A receiver that is gone hands the drags back to the view.
  receiver->node()->Destroy();
  host.RunFrames(1);
  BeginDrag(At(300, 300));
  Drag(At(300, 310));
  EXPECT_NEAR(Y(), 60, 1e-3);
}
