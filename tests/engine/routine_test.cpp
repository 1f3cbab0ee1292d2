/*
 * Tests coroutines that the frame loop resumes: when each kind of wait ends, how a child holds up
 * its parent, and what stops a routine early. Routines start either on a component, whose node
 * then governs their life, or on the scheduler under a tag. The test host runs frames one by one,
 * and a recorder component notes each step with its frame number, so the order and the timing can
 * be compared exactly. The last tests cover web requests, as something to await and through
 * callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestHost.h"

using namespace engine;
using testing_support::TestHost;

namespace {

struct Recorder : Component {
  std::vector<std::string> steps;
  // Stores the step with the current frame count, so "frame@2" means the step ran in frame 2.
  void Mark(std::string s) { steps.push_back(s + "@" + std::to_string(Clock::Current().frameCount())); }
};

Routine WaitFrames(Recorder* r, int n) {
  r->Mark("start");
  for (int i = 0; i < n; ++i) {
    co_await NextFrame();
    r->Mark("frame");
  }
}

Routine WaitSeconds(Recorder* r, double s) {
  r->Mark("start");
  co_await Seconds(s);
  r->Mark("after");
}

Routine WaitEnd(Recorder* r) {
  r->Mark("start");
  co_await EndOfFrame();
  r->Mark("end");
  co_await EndOfFrame();
  r->Mark("end");
}

Routine Child(Recorder* r) {
  r->Mark("child");
  co_await NextFrame();
  co_await NextFrame();
  r->Mark("child-done");
}

Routine Parent(Recorder* r) {
  r->Mark("parent");
  co_await Child(r);
  r->Mark("parent-done");
}

// The wait comes first so that the exception is thrown while the frame loop resumes the routine,
// not inside StartRoutine.
Routine Throws(Recorder* r) {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

}  // namespace

TEST(Routine, FirstStepRunsInsideTheStartingCall) {
  TestHost host;
  host.RunFrames(1);
  auto* rec = host.scene().CreateRoot("R")->AddComponent<Recorder>();
  rec->StartRoutine(WaitFrames(rec, 2));
  // No frame has run since the start, so this step can only have come from StartRoutine itself.
  ASSERT_EQ(rec->steps, (std::vector<std::string>{"start@1"}));
  host.RunFrames(1);
  host.RunFrames(1);
  EXPECT_EQ(rec->steps, (std::vector<std::string>{"start@1", "frame@2", "frame@3"}));
  // A finished routine must leave the list, or the count would grow with each start.
  EXPECT_EQ(host.runtime().routines().Count(), 0u);
}

TEST(Routine, EachKindOfWait) {
  TestHost host(0.1);
  auto* rec = host.scene().CreateRoot("R")->AddComponent<Recorder>();
  host.RunFrames(1);  // time 0.1
  rec->StartRoutine(WaitSeconds(rec, 0.25));
  host.RunFrames(2);  // 0.3: not yet
  EXPECT_EQ(rec->steps.size(), 1u);
  host.RunFrames(1);  // 0.4 >= 0.35
  EXPECT_EQ(rec->steps.back(), "after@4");

  // A zero wait still yields until the next frame.
  rec->steps.clear();
  rec->StartRoutine(WaitSeconds(rec, 0));
  EXPECT_EQ(rec->steps.size(), 1u);
  host.RunFrames(1);
  EXPECT_EQ(rec->steps.back(), "after@5");

  // End of frame: the same frame when awaited before it, then the next one.
  rec->steps.clear();
  // Frame 5 is already over here, so the first end the routine can meet is that of frame 6.
  rec->StartRoutine(WaitEnd(rec));
  host.RunFrames(1);
  EXPECT_EQ(rec->steps[1], "end@6");
  host.RunFrames(1);
  EXPECT_EQ(rec->steps[2], "end@7");

  // Predicate: tested once per frame from the next frame on.
  bool flag = false;
  int resumed = 0;
  // A coroutine made from a lambda reaches its captures through the lambda object, not a copy. The
  // lambda therefore needs a name and must live as long as the routine; a temporary would leave
  // dangling captures.
  auto waitFlag = [&]() -> Routine {
    co_await Until([&] { return flag; });
    ++resumed;
  };
  rec->StartRoutine(waitFlag());
  host.RunFrames(3);
  EXPECT_EQ(resumed, 0);
  flag = true;
  host.RunFrames(1);
  EXPECT_EQ(resumed, 1);

  // Fixed step: 0.1 s frames hold five 50 Hz steps each.
  int fixedSteps = 0;
  auto fixed = [&]() -> Routine {
    for (int i = 0; i < 7; ++i) {
      co_await FixedStep();
      ++fixedSteps;
    }
  };
  rec->StartRoutine(fixed());
  host.RunFrames(1);
  // Each wait takes one fixed step, so the seven waits split into five in this frame and two in
  // the next.
  EXPECT_EQ(fixedSteps, 5);
  host.RunFrames(1);
  EXPECT_EQ(fixedSteps, 7);
}

TEST(Routine, AwaitingAChildWaitsForItsEnd) {
  TestHost host;
  auto* rec = host.scene().CreateRoot("R")->AddComponent<Recorder>();
  host.RunFrames(1);
  rec->StartRoutine(Parent(rec));
  EXPECT_EQ(rec->steps, (std::vector<std::string>{"parent@1", "child@1"}));
  host.RunFrames(3);
  // The child starts in the same call as its parent, waits through frames 2 and 3, and the parent
  // goes on in the frame where the child ends.
  EXPECT_EQ(rec->steps, (std::vector<std::string>{"parent@1", "child@1", "child-done@3", "parent-done@3"}));
}

TEST(Routine, StopsWithItsNodeDeactivatedOrDestroyed) {
  TestHost host;
  Node* a = host.scene().CreateRoot("A");
  Node* b = a->AddChild("B");
  auto* ra = a->AddComponent<Recorder>();
  auto* rb = b->AddComponent<Recorder>();
  ra->StartRoutine(WaitFrames(ra, 100));
  rb->StartRoutine(WaitFrames(rb, 100));
  host.RunFrames(2);
  a->SetActive(false);  // the child's routine stops too
  EXPECT_EQ(host.runtime().routines().Count(), 0u);
  a->SetActive(true);  // and does not come back
  host.RunFrames(2);
  // The three steps are the start and two frames; the two frames run after reactivation add none.
  EXPECT_EQ(ra->steps.size(), 3u);
  EXPECT_EQ(rb->steps.size(), 3u);

  // Starting on an inactive node is refused.
  a->SetActive(false);
  // A return value of 0 means that no routine was started.
  EXPECT_EQ(ra->StartRoutine(WaitFrames(ra, 5)), 0u);
  a->SetActive(true);

  rb->StartRoutine(WaitFrames(rb, 100));
  b->Destroy();
  host.RunFrames(1);
  EXPECT_EQ(host.runtime().routines().Count(), 0u);
}

TEST(Routine, ARoutineThatThrowsEndsWithAnErrorLine) {
  TestHost host;
  auto* rec = host.scene().CreateRoot("R")->AddComponent<Recorder>();
  rec->StartRoutine(Throws(rec));
  host.RunFrames(2);
  EXPECT_EQ(host.runtime().routines().Count(), 0u);
  // The exception must be caught by the runner, since one that left RunFrames would end the test
  // here.
  EXPECT_EQ(host.CountLog("routine failed: boom", LogLevel::Error), 1);
}

TEST(Scheduler, StopsRoutinesByTag) {
  TestHost host;
  int guard = 0, other = 0;
  // The counter is passed as a parameter, which is copied into the coroutine, so nothing depends
  // on the lambda object.
  auto tick = [](int* counter) -> Routine {
    for (;;) {
      co_await NextFrame();
      ++*counter;
    }
  };
  auto& s = host.runtime().scheduler();
  s.Run(tick(&guard), "cancel_ads");
  s.Run(tick(&guard), "cancel_ads");
  s.Run(tick(&other), "other");
  host.RunFrames(2);
  // Two routines share this counter, so two frames add 2 × 2 = 4.
  EXPECT_EQ(guard, 4);
  EXPECT_EQ(s.KillByTag("cancel_ads"), 2);
  host.RunFrames(2);
  EXPECT_EQ(guard, 4);
  EXPECT_EQ(other, 4);
  EXPECT_EQ(s.CountTagged("other"), 1u);
}

TEST(Scheduler, ARoutineCanStopItsOwnTagWhileRunning) {
  TestHost host;
  auto& s = host.runtime().scheduler();
  int after = 0;
  auto selfStop = [&]() -> Routine {
    co_await NextFrame();
    // The routine is still running when its tag is killed and goes on to its next wait. Its
    // coroutine frame must not be freed before then, and afterwards it must not be resumed.
    Runtime::Current().scheduler().KillByTag("t");
    co_await NextFrame();
    ++after;  // never reached
  };
  s.Run(selfStop(), "t");
  host.RunFrames(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(s.Count(), 0u);
}

#include "engine/net/WebClient.h"

TEST(Routine, AwaitsAWebRequestUntilItCompletes) {
  TestHost host;
  auto* rec = host.scene().CreateRoot("R")->AddComponent<Recorder>();
  std::string error;
  auto fetch = [&]() -> Routine {
    auto request = WebClient::Shared().Get("ftp://example.invalid/x");  // refused without the network
    co_await WaitFor(request);
    error = request->error;
    rec->Mark("done");
  };
  rec->StartRoutine(fetch());
  // Even a request refused at once does not complete within the starting call, so the routine is
  // still waiting here.
  EXPECT_TRUE(rec->steps.empty());
  host.RunFrames(2);
  ASSERT_EQ(rec->steps.size(), 1u);
  EXPECT_FALSE(error.empty());
}

TEST(WebClientCallbacks, AThrowingCallbackDoesNotStopDelivery) {
  TestHost host;
  int delivered = 0;
  WebClient::Shared().Get("ftp://a.invalid/",
                          [](const WebRequest&) { throw std::runtime_error("bad caller"); });
  // This frame delivers the first callback, so its exception is thrown before the second request
  // exists.
  host.RunFrames(1);
  auto second = WebClient::Shared().Get("ftp://b.invalid/", [&](const WebRequest&) { ++delivered; });
  host.RunFrames(2);
  EXPECT_TRUE(second->IsDone());
  // The count of one after two frames also shows that a finished request is not delivered again.
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(host.CountLog("web request callback failed: bad caller", LogLevel::Error), 1);
}
