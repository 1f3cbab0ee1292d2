/*
 * Checks a message bus whose listeners are kept by name in a table shared by the whole run, with
 * one signature for each name. Tests register callbacks that count or record their calls,
 * broadcast, and compare what ran and in what order. They also cover the errors for mixed
 * signatures, removal, exceptions thrown by listeners, changes made during a broadcast, and the
 * printed table. Since the table is shared, each test needs a new TestHost, and the last test
 * shows that even permanent names do not outlive one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/core/PubSub.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::PubSub;

namespace {

struct PubSubTest : ::testing::Test {
  TestHost host;
};

TEST_F(PubSubTest, ListenersRunInOrderOfRegistrationAndUnknownNamesAreDropped) {
  std::vector<std::string> calls;
  PubSub::AddListener<int>("N", [&](int v) { calls.push_back("a" + std::to_string(v)); });
  PubSub::AddListener<int>("N", [&](int v) { calls.push_back("b" + std::to_string(v)); });
  // A broadcast that nobody listens to is not an error.
  EXPECT_NO_THROW(PubSub::Broadcast("NOBODY", 1));
  PubSub::Broadcast("N", 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST_F(PubSubTest, TheThreeSignatureErrorsCarryTheirTexts) {
  // The first listener, without arguments, sets the signature for E; the three calls below all use
  // int and must be refused.
  PubSub::AddListener("E", [] {});
  try {
    PubSub::AddListener<int>("E", [](int) {});
    FAIL() << "adding a listener of another signature must throw";
  } catch (const PubSub::ListenerException& e) {
    EXPECT_STREQ(e.what(),
                 "Attempting to add listener with inconsistent signature for event type E. Current listeners "
                 "have type Callback<> and listener being added has type Callback<int>");
  }
  try {
    // The signature is checked before the callable is looked for, so this throws instead of being
    // skipped as an unknown listener.
    PubSub::RemoveListener<int>("E", [](int) {});
    FAIL() << "removing a listener of another signature must throw";
  } catch (const PubSub::ListenerException& e) {
    EXPECT_STREQ(e.what(),
                 "Attempting to remove listener with inconsistent signature for event type E. Current "
                 "listeners have type Callback<> and listener being removed has type Callback<int>");
  }
  try {
    PubSub::Broadcast("E", 3);
    FAIL() << "a broadcast of another signature must throw";
  } catch (const PubSub::BroadcastException& e) {
    EXPECT_STREQ(e.what(),
                 "Broadcasting message \"E\" but listeners have a different signature than the broadcaster.");
  }
  EXPECT_EQ(PubSub::ListenerCount("E"), 1u);  // the chain is unchanged by the failed calls
}

TEST_F(PubSubTest, RemovingTakesTheLastOccurrenceAndTheLastRemovalDropsTheName) {
  int runs = 0;
  // Kept in a variable because removal has to recognise the same callback; a newly written lambda,
  // even an identical one, does not match.
  PubSub::Callback<> listener([&] { ++runs; });
  PubSub::AddListener<>("R", listener);
  PubSub::AddListener<>("R", listener);  // twice: runs twice
  PubSub::Broadcast("R");
  EXPECT_EQ(runs, 2);
  PubSub::RemoveListener<>("R", [] {});  // a callable not in the chain changes nothing
  EXPECT_EQ(PubSub::ListenerCount("R"), 2u);
  PubSub::RemoveListener<>("R", listener);
  EXPECT_EQ(PubSub::ListenerCount("R"), 1u);
  PubSub::RemoveListener<>("R", listener);
  // The name goes away with its last listener, so the broadcast that follows is simply dropped and
  // runs stays at 2.
  EXPECT_FALSE(PubSub::HasEvent("R"));
  EXPECT_NO_THROW(PubSub::Broadcast("R"));
  EXPECT_EQ(runs, 2);
  EXPECT_NO_THROW(PubSub::RemoveListener<>("R", listener));  // a name not in the table: skipped
}

TEST_F(PubSubTest, AThrowingListenerStopsTheChainAndReachesTheBroadcaster) {
  std::vector<int> seen;
  PubSub::AddListener<int, std::string>("T", [&](int v, std::string) { seen.push_back(v); });
  PubSub::AddListener<int, std::string>("T", [](int, std::string) { throw std::runtime_error("boom"); });
  PubSub::AddListener<int, std::string>("T", [&](int v, std::string) { seen.push_back(-v); });
  // The inner parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_THROW((PubSub::Broadcast<int, std::string>("T", 1, "x")), std::runtime_error);
  // The first listener ran and the third did not; otherwise -1 would follow the 1.
  EXPECT_EQ(seen, std::vector<int>{1});
  // At a frame boundary the failure is logged instead.
  EXPECT_FALSE((VantorSDK::SafeBroadcast<int, std::string>("T", 2, "y")));
  EXPECT_EQ(host.CountLog("broadcast of T failed: boom", engine::LogLevel::Error), 1);
}

TEST_F(PubSubTest, ABroadcastRunsTheChainAsItWasRead) {
  int late = 0;
  int early = 0;
  PubSub::AddListener("S", [&] {
    ++early;
    // Each run of the outer listener adds one more inner listener. The first broadcast works on
    // the chain of one, so late stays 0; the second runs the one inner listener added before and
    // adds another, so late is 1 and not 2.
    PubSub::AddListener("S", [&] { ++late; });
  });
  PubSub::Broadcast("S");
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
  PubSub::Broadcast("S");
  EXPECT_EQ(late, 1);
}

TEST_F(PubSubTest, TheHelperObjectsEndClearsEveryNameButThePermanentOnes) {
  int kept = 0;
  PubSub::AddListener("KEEP", [&] { ++kept; });
  PubSub::AddListener<int>("GONE", [](int) {});
  PubSub::MarkAsPermanent("KEEP");
  engine::Node* helper = host.runtime().scenes().keepAlive().FindRoot("MessengerHelper");
  ASSERT_NE(helper, nullptr);
  // The clearing hangs on the end of this node, so destroying it by hand stands for the end of the
  // helper; a frame is run before the table is checked.
  helper->Destroy();
  host.RunFrames(1);
  EXPECT_FALSE(PubSub::HasEvent("GONE"));
  ASSERT_TRUE(PubSub::HasEvent("KEEP"));
  PubSub::Broadcast("KEEP");
  EXPECT_EQ(kept, 1);
}

TEST_F(PubSubTest, PrintEventTableWritesAHeaderALinePerNameAndALineFeed) {
  PubSub::AddListener<int>("P", [](int) {});
  // Earlier log lines are removed so that the count of three is exact.
  host.ClearLogs();
  PubSub::PrintEventTable();
  ASSERT_EQ(host.logs().size(), 3u);
  EXPECT_EQ(host.logs()[0].text, "\t\t\t=== MESSENGER PrintEventTable ===");
  // The line gives the name, the signature and the number of listeners.
  EXPECT_EQ(host.logs()[1].text, "\t\t\tP\t\tCallback<int> x1");
  EXPECT_EQ(host.logs()[2].text, "\n");
}

// A plain test without the fixture, because it needs two hosts in turn. The inner block ends the
// first before the second is created, and the permanent mark does not carry the name over.
TEST(PubSubRuns, ANewRunStartsWithAnEmptyBus) {
  {
    TestHost host;
    PubSub::AddListener("RUN", [] {});
    PubSub::MarkAsPermanent("RUN");
  }
  TestHost next;
  EXPECT_FALSE(PubSub::HasEvent("RUN"));
}

}  // namespace
