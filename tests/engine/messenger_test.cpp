/*
 * Checks name-based broadcasting: a listener runs when both the event name and the argument list
 * match, a mismatch is logged as an error, and an unknown name does nothing. Listeners are removed
 * by the id AddListener returned, and a second removal reports false.
 */
#include <gtest/gtest.h>

#include "engine/messenger/Messenger.h"
#include "tests/support/TestHost.h"

using namespace engine;

TEST(Messenger, BroadcastReachesListenersOfTheNameAndArity) {
  testing_support::TestHost host;
  Messenger m;
  int hints = 0;
  std::string title;
  ListenerId a = m.AddListener("UPDATE_HINTS", std::function<void()>([&] { ++hints; }));
  m.AddListener("NEW_ACHIEVEMENT", std::function<void(const std::string&)>([&](const std::string& t) { title = t; }));
  m.Broadcast("UPDATE_HINTS");
  m.Broadcast("NEW_ACHIEVEMENT", "First Try");
  m.Broadcast("NOBODY");
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(title, "First Try");

  // The wrong arity is skipped with an error line, not called.
  m.Broadcast("UPDATE_HINTS", "x");
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(host.CountLog("Messenger: listener of \"UPDATE_HINTS\"", LogLevel::Error), 1);

  EXPECT_TRUE(m.RemoveListener("UPDATE_HINTS", a));
  EXPECT_FALSE(m.RemoveListener("UPDATE_HINTS", a));
  m.Broadcast("UPDATE_HINTS");
  EXPECT_EQ(hints, 1);
}

TEST(Messenger, ListenersChangedDuringABroadcastApplyToTheNext) {
  Messenger m;
  int first = 0, added = 0;
  // Declared before the listener and captured by reference, because the id exists only once
  // AddListener has returned.
  ListenerId self = 0;
  self = m.AddListener("E", std::function<void()>([&] {
    ++first;
    m.RemoveListener("E", self);
    m.AddListener("E", std::function<void()>([&] { ++added; }));
  }));
  m.AddListener("E", std::function<void()>([&] { ++first; }));
  m.Broadcast("E");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(added, 0);
  m.Broadcast("E");
  // Only the second original listener adds to first now, taking it from 2 to 3, while the one
  // added mid-broadcast runs for the first time.
  EXPECT_EQ(first, 3);
  EXPECT_EQ(added, 1);
}
