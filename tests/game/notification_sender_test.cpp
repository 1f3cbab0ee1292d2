// NotificationSender over the run's local-notification service: what a pause schedules, what a resume
// cancels, and what the notification file holds for the next run.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/notify/LocalNotifications.h"
#include "engine/platform/LocalClock.h"
#include "game/progress/NotificationSender.h"
#include "tests/engine/notify_recording_bus.h"
#include "tests/support/TestHost.h"

namespace {

// The leading and trailing spaces belong to the message; the tests compare the body byte for byte.
constexpr const char* kInvitation =
    " \xF0\x9F\x8E\x81\xF0\x9F\x8E\x81 Your daily bonus awaits! Collect it and play a round of Solitaire. "
    "\xF0\x9F\x98\x8D ";

class NotificationSenderTest : public ::testing::Test {
 protected:
  static engine::LocalNotifications& Service() { return engine::LocalNotifications::Shared(); }
  // What the file holds, as a new run would read it.
  std::vector<engine::ScheduledNotification> Stored() {
    // A separate instance over the same directory does not share the memory of Service(), so a
    // change that never reached the file shows up as a difference.
    engine::LocalNotifications reader(host.dataDir(), engine::LocalClock::Shared(), nullptr);
    return reader.Pending();
  }
  // Reads the same shared clock as the reader above, so due times can be compared exactly and not
  // within a tolerance.
  static int64_t Now() { return engine::LocalClock::Shared().UtcSecondsNow(); }

  testing_support::TestHost host;
};

TEST_F(NotificationSenderTest, InitRegistersTheOneChannelWithItsSettings) {
  auto* sender = NotificationSender::Instance();
  ASSERT_NE(sender, nullptr);
  // The sender holds no manager until Init; other tests rely on this state to see what calls do
  // before it.
  EXPECT_EQ(sender->notificationsManager, nullptr);
  sender->Init();
  EXPECT_EQ(sender->notificationsManager, &Service());
  EXPECT_TRUE(Service().IsInitialized());
  engine::NotificationChannel expected;
  expected.id = "quolden";
  expected.name = "GooglePlay";
  expected.description = "Generic notifications";
  expected.showsBadge = true;
  expected.showsLights = false;
  expected.vibrates = true;
  expected.highPriority = false;
  expected.style = engine::NotificationStyle::Popup;
  expected.privacy = engine::NotificationPrivacy::Public;
  EXPECT_EQ(Service().Channels(), std::vector<engine::NotificationChannel>{expected});
  // Pins the numeric values of the two enums, so reordering their members fails here.
  EXPECT_EQ(static_cast<int>(expected.style), 4);
  EXPECT_EQ(static_cast<int>(expected.privacy), 1);
}

TEST_F(NotificationSenderTest, APauseSchedulesTheInvitationTwentyThreeHoursLaterAndAResumeCancelsIt) {
  auto* sender = NotificationSender::Instance();
  sender->Init();
  // Taken right before Send with no frames run between, so the due time is exactly now + 82800,
  // which is 23 * 3600 seconds.
  const int64_t now = Now();
  sender->Send(NotificationSender::LONG_TIME_NO_SEE);
  const std::vector<engine::ScheduledNotification> expected = {
      {10001, "Mahjong Solitaire", kInvitation, "quolden", now + 82800}};
  EXPECT_EQ(Service().Pending(), expected);
  // Checked in the file as well as in memory, because the schedule has to outlive the process.
  EXPECT_EQ(Stored(), expected);

  sender->CancelAll();
  EXPECT_TRUE(Service().Pending().empty());
  EXPECT_TRUE(Stored().empty());
}

TEST_F(NotificationSenderTest, AHundredPausesAndResumesNeverLeaveMoreThanOnePending) {
  auto* sender = NotificationSender::Instance();
  sender->Init();
  size_t most = 0;
  for (int i = 0; i < 100; ++i) {
    sender->Send(NotificationSender::LONG_TIME_NO_SEE);
    // Sampled after the send and again after the cancel, in memory and in the file, so a leftover
    // from an earlier round would raise the maximum to 2.
    most = std::max({most, Service().Pending().size(), Stored().size()});
    host.RunFrames(3);
    sender->CancelAll();
    most = std::max({most, Service().Pending().size(), Stored().size()});
  }
  EXPECT_EQ(most, 1u);
  EXPECT_TRUE(Stored().empty());

  // Pauses without a resume between them keep one invitation, timed from the last.
  int64_t lastPause = 0;
  for (int i = 0; i < 5; ++i) {
    // Moves the clock between pauses, so the due time tells which of the five sends was kept.
    host.RunSeconds(2);
    lastPause = Now();
    sender->Send(NotificationSender::LONG_TIME_NO_SEE);
  }
  ASSERT_EQ(Service().Pending().size(), 1u);
  EXPECT_EQ(Service().Pending().front().dueUtcSeconds, lastPause + 82800);
  EXPECT_EQ(Stored(), Service().Pending());
}

TEST_F(NotificationSenderTest, SendBeforeTheManagerIsInitialisedOnlyInitialisesIt) {
  auto* sender = NotificationSender::Instance();
  // Without a manager the first Send only fetches and initialises it, and the notification is
  // dropped. The second call finds it ready and schedules.
  sender->Send(NotificationSender::LONG_TIME_NO_SEE);
  EXPECT_EQ(sender->notificationsManager, &Service());
  EXPECT_TRUE(Service().IsInitialized());
  EXPECT_TRUE(Service().Pending().empty());
  EXPECT_TRUE(Stored().empty());

  sender->Send(NotificationSender::LONG_TIME_NO_SEE);
  EXPECT_EQ(Service().Pending().size(), 1u);
}

TEST_F(NotificationSenderTest, OnlyTheInvitationAndTheTestIdScheduleAnything) {
  auto* sender = NotificationSender::Instance();
  sender->Init();
  // UNFINISHED_GAME is a named id but schedules nothing, just like the arbitrary numbers beside
  // it.
  for (int id : {NotificationSender::UNFINISHED_GAME, 0, -1, 9999, 10003}) {
    sender->Send(id);
    EXPECT_TRUE(Service().Pending().empty()) << id;
  }
  const int64_t now = Now();
  sender->Send(NotificationSender::TEST);
  EXPECT_EQ(Stored(),
            (std::vector<engine::ScheduledNotification>{
                {10000, "Mahjong Solitaire", "\xF0\x9F\x8E\x81 test notifications", "quolden", now + 10}}));
}

TEST_F(NotificationSenderTest, CancelTakesOneIdAndNothingIsCancelledBeforeTheManagerIsInitialised) {
  auto* sender = NotificationSender::Instance();
  sender->Init();
  sender->Send(NotificationSender::LONG_TIME_NO_SEE);
  sender->Send(NotificationSender::TEST);
  // Both entries are in the file by now, and the restart leaves them there.
  host.Restart();  // a new run: its sender has not taken the manager yet

  sender = NotificationSender::Instance();
  sender->CancelAll();
  sender->Cancel(NotificationSender::TEST);
  sender->DismissAll();
  EXPECT_EQ(Stored().size(), 2u);
  // Unlike Send, the cancel and dismiss calls do not initialise the manager as a side effect.
  EXPECT_FALSE(Service().IsInitialized());

  sender->Init();
  // After Init the entries of the previous run can be cancelled by id, and the other one must
  // stay.
  sender->Cancel(NotificationSender::TEST);
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored().front().id, NotificationSender::LONG_TIME_NO_SEE);
}

TEST_F(NotificationSenderTest, TheTestNotificationIsShownWhenDueAndDismissAllTakesItAway) {
  auto record = std::make_shared<notify_test::BusRecord>();
  // Installed before anything is scheduled, so the bus sees the notification when it comes due.
  // The test keeps its own share of the record, since the service takes ownership of the bus.
  Service().SetBus(std::make_unique<notify_test::RecordingBus>(record));
  auto* sender = NotificationSender::Instance();
  sender->Init();
  sender->Send(NotificationSender::TEST);
  // 660 frames have to carry the clock past the 10 second delay. Running frames alone is not
  // relied on to deliver anything; Update is called by hand after each one.
  for (int i = 0; i < 11 * 60; ++i) {
    host.RunFrames(1);
    Service().Update();  // as the game's frame loop does
  }
  ASSERT_EQ(record->shown.size(), 1u);
  EXPECT_EQ(record->shown[0].title, "Mahjong Solitaire");
  EXPECT_EQ(record->shown[0].body, "\xF0\x9F\x8E\x81 test notifications");
  // Dismissing concerns what is already on screen: it closes the notification through the bus and
  // empties the displayed list.
  sender->DismissAll();
  EXPECT_EQ(record->closed, std::vector<uint32_t>{41});
  EXPECT_TRUE(Service().Displayed().empty());
}

}  // namespace
