// When the next frame has work without input: what the window loop sleeps by.
#include <gtest/gtest.h>

#include "engine/adnet/AdScreens.h"
#include "engine/net/WebClient.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Runtime.h"
#include "tests/engine/adnet_support.h"
#include "tests/support/TestHost.h"

using namespace engine;
using testing_support::TestHost;

namespace {

Routine WaitSeconds(double s, bool* done) {
  co_await Seconds(s);
  *done = true;
}

Routine WaitUntil(bool* flag) {
  co_await Until([flag] { return *flag; });
}

TEST(RuntimeDue, NothingPendingMeansWaitForInput) {
  TestHost host;
  host.RunFrames(3);
  EXPECT_EQ(host.runtime().SecondsUntilDue(), kNotDue);
}

TEST(RuntimeDue, ARoutineWaitingSecondsIsDueWhenItsWaitEnds) {
  TestHost host;
  host.RunFrames(3);  // past the first frames, which are always due
  bool done = false;
  host.runtime().scheduler().Run(WaitSeconds(2.0, &done));
  host.RunFrames(1);
  const double due = host.runtime().SecondsUntilDue();
  EXPECT_GT(due, 1.9);
  EXPECT_LE(due, 2.0);
  // Slowed time stretches the wait; stopped time never ends it.
  host.runtime().clock().setTimeScale(0.5f);
  EXPECT_NEAR(host.runtime().SecondsUntilDue(), due * 2, 1e-6);
  host.runtime().clock().setTimeScale(0);
  EXPECT_EQ(host.runtime().SecondsUntilDue(), kNotDue);
  host.runtime().clock().setTimeScale(1);
  host.RunSeconds(2.1);
  EXPECT_TRUE(done);
  EXPECT_EQ(host.runtime().SecondsUntilDue(), kNotDue);
}

TEST(RuntimeDue, WaitsTestedEveryFrameAndWebRequestsAreDueAtOnce) {
  TestHost host;
  bool flag = false;
  host.runtime().scheduler().Run(WaitUntil(&flag));
  host.RunFrames(2);
  EXPECT_EQ(host.runtime().SecondsUntilDue(), 0);
  flag = true;
  host.RunFrames(2);
  EXPECT_EQ(host.runtime().SecondsUntilDue(), kNotDue);

  // A request out: poll soon. Port 9 of the loopback refuses at once, so it ends quickly.
  auto request = WebClient::Shared().Get("http://127.0.0.1:9/");
  EXPECT_EQ(host.runtime().SecondsUntilDue(), 0);
  WebClient::Shared().Cancel(request);
  host.RunFrames(2);
  EXPECT_EQ(host.runtime().SecondsUntilDue(), kNotDue);
}

TEST(RuntimeDue, APollerSaysWhenItHasWorkAndAnObjectShownNeedsANextFrame) {
  TestHost host;
  double pollerDue = 3.5;
  host.runtime().AddPoller([] {}, [&pollerDue] { return pollerDue; });
  host.RunFrames(3);
  EXPECT_DOUBLE_EQ(host.runtime().SecondsUntilDue(), 3.5);
  pollerDue = kNotDue;
  EXPECT_EQ(host.runtime().SecondsUntilDue(), kNotDue);
  host.runtime().RequestNextFrame();
  EXPECT_EQ(host.runtime().SecondsUntilDue(), 0);
  host.RunFrames(1);
  EXPECT_EQ(host.runtime().SecondsUntilDue(), kNotDue);
}

TEST(RuntimeDue, AFullScreenAdIsDueAtEachSecondOfItsCountdownAndAtItsCloseButton) {
  engine::adnet::AdnetHost t;
  auto video = AdmobOf(t.sim).MakeRewarded("r1");
  video->LoadAd({});
  t.host.RunSeconds(3);
  ASSERT_TRUE(video->IsLoaded());
  video->Show();
  t.host.RunFrames(2);
  ASSERT_TRUE(t.sim.IsFullScreenShowing());
  const double due = t.host.runtime().SecondsUntilDue();
  EXPECT_GT(due, 0);
  EXPECT_LE(due, 1.0);  // the countdown's next whole second
  // Run to each due moment: the countdown ends and the close button comes, with no input at all.
  for (int i = 0; i < 200 && t.host.runtime().SecondsUntilDue() != kNotDue; ++i)
    t.host.RunSeconds(t.host.runtime().SecondsUntilDue() + 1.0 / 60);
  EXPECT_EQ(t.host.runtime().SecondsUntilDue(), kNotDue);
  EXPECT_TRUE(t.sim.PressClose());
}

}  // namespace
