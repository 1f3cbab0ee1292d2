#include <gtest/gtest.h>

#include "engine/scene/Runtime.h"
#include "engine/scene/Tween.h"
#include "tests/support/TestHost.h"

using namespace engine;
using testing_support::TestHost;

namespace {
Tween* MakeScaleTween(TestHost& host, float duration, float delay) {
  Node* n = host.scene().CreateRoot("T");
  auto* t = n->AddComponent<Tween>();
  t->kind = TweenKind::Scale;
  t->from = {0, 0, 0};
  t->to = {1, 1, 0};
  t->duration = duration;
  t->delay = delay;
  // Keeps the tween still during frames run before the test starts it. PlayForward() enables it
  // again.
  t->SetEnabled(false);
  return t;
}
}  // namespace

TEST(Tween, WaitsItsDelayThenRunsItsDurationAndFinishesOnce) {
  TestHost host(0.05);
  Tween* t = MakeScaleTween(host, 0.2f, 0.1f);
  int finished = 0;
  t->onFinished = [&] { ++finished; };
  host.RunFrames(1);  // time 0.05
  t->PlayForward();   // starts moving at 0.15, ends at 0.35
  EXPECT_TRUE(t->enabled());
  host.RunFrames(2);  // 0.15
  EXPECT_FLOAT_EQ(t->factor(), 0.0f);
  host.RunFrames(2);  // 0.25: half way
  EXPECT_NEAR(t->factor(), 0.5f, 1e-4);
  EXPECT_NEAR(t->node()->localScale.x, 0.5f, 1e-4);
  host.RunFrames(1);  // 0.30
  EXPECT_EQ(finished, 0);
  host.RunFrames(1);  // 0.35: the end
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->enabled());
  EXPECT_FLOAT_EQ(t->node()->localScale.x, 1.0f);
  // Runs past the end to show that the callback is not repeated.
  host.RunFrames(5);
  EXPECT_EQ(finished, 1);
}

TEST(Tween, ReversePlaysBackFromWhereItStands) {
  TestHost host(0.05);
  Tween* t = MakeScaleTween(host, 0.2f, 0.0f);
  t->PlayForward();
  host.RunFrames(2);  // factor 0.5
  ASSERT_NEAR(t->factor(), 0.5f, 1e-4);
  // One frame is 0.05 of 0.2 seconds, a quarter of the way. From 0.5 the factor goes to 0.25 and
  // then 0; a restart from the far end would give 0.75 after the first frame.
  t->PlayReverse();
  host.RunFrames(1);
  EXPECT_NEAR(t->factor(), 0.25f, 1e-4);
  host.RunFrames(1);
  EXPECT_FLOAT_EQ(t->factor(), 0.0f);
  EXPECT_FALSE(t->enabled());
  EXPECT_FLOAT_EQ(t->node()->localScale.y, 0.0f);
}

// With no duration to divide by, a single frame must land on the end value.
TEST(Tween, ZeroDurationJumpsToTheEnd) {
  TestHost host;
  Tween* t = MakeScaleTween(host, 0.0f, 0.0f);
  t->PlayForward();
  host.RunFrames(1);
  EXPECT_FLOAT_EQ(t->factor(), 1.0f);
}

TEST(BezierMove, FollowsTheFourPointsAndEndsOnTheLast) {
  TestHost host(0.1);
  Node* n = host.scene().CreateRoot("M");
  auto* m = n->AddComponent<BezierMove>();
  m->points[0] = {0, 0, 0};
  m->points[1] = {0, 100, 0};
  m->points[2] = {100, 100, 0};
  m->points[3] = {100, 0, 0};
  m->duration = 0.4f;
  bool done = false;
  m->onFinished = [&] { done = true; };
  m->Play();
  host.RunFrames(2);  // t = 0.5: the curve's middle
  // At 0.5 a cubic Bezier weighs its points 1/8, 3/8, 3/8 and 1/8. That gives x = 37.5 + 12.5 = 50
  // and y = 37.5 + 37.5 = 75.
  Vec3 mid = BezierMove::Evaluate(m->points, 0.5f);
  EXPECT_NEAR(mid.x, 50, 1e-3);
  EXPECT_NEAR(mid.y, 75, 1e-3);
  EXPECT_NEAR(n->localPosition().x, 50, 1e-2);
  EXPECT_FALSE(done);
  host.RunFrames(2);
  EXPECT_TRUE(done);
  EXPECT_NEAR(n->localPosition().x, 100, 1e-3);
  EXPECT_NEAR(n->localPosition().y, 0, 1e-3);
}
