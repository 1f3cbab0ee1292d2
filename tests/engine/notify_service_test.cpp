// The local-notification service against a scratch data directory, a simulated clock of its own and a
// recording bus: what is pending, what the file keeps across instances, what is shown when due.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/notify/LocalNotifications.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/time/Clock.h"
#include "tests/engine/notify_recording_bus.h"
#include "tests/support/ScratchDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using notify_test::BusRecord;
using notify_test::RecordingBus;

// Only id and name are filled in; the other fields keep their defaults. Equal ids give equal
// channels, so a test can build the expected value with a second call.
NotificationChannel Channel(const std::string& id) {
  NotificationChannel c;
  c.id = id;
  c.name = "Name of " + id;
  return c;
}

// Binary mode keeps the bytes as they are on disk, so the result can be compared with what
// WriteFile wrote. A path that can't be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so a
// service made on the next line reads the complete text.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The directory, clock and bus record belong to the fixture, not to a service. A test can
// therefore drop one service and make another to act out a restart: the second finds the file of
// the first, the same time and the same record.
class NotifyServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    LocalDateTime start;
    ASSERT_TRUE(ParseLocalDateTime("2026-12-22T10:00", start));
    // Tests compare due times exactly, such as now + 30, which needs a clock that stands still
    // between calls to Advance.
    clock_.SetStart(start, LocalClock::Mode::Simulated);
    // The sink holds a pointer to this fixture and Log is shared by the whole process, so TearDown
    // has to clear it before the fixture is destroyed.
    Log::SetCaptureSink([this](const LogLine& line) { logs_.push_back(line); });
    Log::SetOutputSink(nullptr);  // the test reads the capture
    PlatformInfo::Reset();
  }
  void TearDown() override {
    Log::SetCaptureSink({});
    // SetUp left the process without an output sink; this one lets the log lines of later tests
    // reach stderr.
    Log::SetOutputSink([](const LogLine& line) {
      std::fprintf(stderr, "[%s] %s\n", LogLevelName(line.level), line.text.c_str());
    });
  }

  // A service as a new run of the game makes it, on the same data directory and bus record.
  std::unique_ptr<LocalNotifications> Make() {
    // Only the wrapper is new. The shown list and nextId live in the shared record and run on from
    // one service to the next.
    return std::make_unique<LocalNotifications>(dir_.path(), clock_, std::make_unique<RecordingBus>(bus_));
  }
  std::unique_ptr<LocalNotifications> MakeInitialized() {
    auto service = Make();
    service->Initialize({Channel("main")});
    return service;
  }
  // Counts lines of exactly this level that contain the text. The comparison and the && are
  // evaluated before +=, so each matching line adds 1.
  int CountLog(const std::string& text, LogLevel level) const {
    int n = 0;
    for (const auto& line : logs_) n += line.level == level && line.text.find(text) != std::string::npos;
    return n;
  }
  fs::path FilePath() const { return dir_.path() / "notifications.json"; }
  // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
  // The rest of the name is left open, and the order of the results is unspecified.
  std::vector<fs::path> SetAsideFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      if (entry.path().filename().string().rfind("notifications.json.damaged-", 0) == 0) {
        found.push_back(entry.path());
      }
    }
    return found;
  }
  int64_t Now() const { return clock_.UtcSecondsNow(); }

  testing_support::ScratchDir dir_{"mahjong-notify"};
  LocalClock clock_;
  // nextId starts at 41, so the first notification shown in a test gets bus id 41, the second 42.
  std::shared_ptr<BusRecord> bus_ = std::make_shared<BusRecord>();
  std::vector<LogLine> logs_;
};

// Keeps the order of Pending(), so comparing the ids checks the order too.
std::vector<int> Ids(const std::vector<ScheduledNotification>& pending) {
  std::vector<int> ids;
  for (const auto& n : pending) ids.push_back(n.id);
  return ids;
}

TEST_F(NotifyServiceTest, InitializeKeepsEveryChannelSetting) {
  auto service = Make();
  EXPECT_FALSE(service->IsInitialized());
  // Filled by position: if the fields of NotificationChannel are reordered, this list has to
  // follow.
  NotificationChannel full{"c",
                           "Channel",
                           "About it",
                           true,
                           true,
                           true,
                           true,
                           NotificationStyle::Popup,
                           NotificationPrivacy::Secret,
                           {100, 200, 300}};
  service->Initialize({full, Channel("second")});
  EXPECT_TRUE(service->IsInitialized());
  EXPECT_EQ(service->Channels(), (std::vector<NotificationChannel>{full, Channel("second")}));
}

TEST_F(NotifyServiceTest, ScheduleKeepsDelayTextsAndIdAndTheSameIdReplaces) {
  auto service = MakeInitialized();
  const int64_t now = Now();
  EXPECT_TRUE(service->Schedule(60, "First", "one", 7));
  EXPECT_TRUE(service->Schedule(30, "Other", "two", 8));
  EXPECT_TRUE(service->Schedule(120, "Again", "three", 7));
  // Id 7 was scheduled first, but replacing it moves it behind id 8. Schedule takes no channel;
  // "main", the one given to Initialize, is filled in.
  EXPECT_EQ(service->Pending(),
            (std::vector<ScheduledNotification>{{8, "Other", "two", "main", now + 30},
                                                {7, "Again", "three", "main", now + 120}}));
}

TEST_F(NotifyServiceTest, BeforeInitializeNothingIsScheduledOrCancelled) {
  {
    // This service goes out of scope before the next is made, so id 1 reaches the second one
    // through the file alone.
    auto service = MakeInitialized();
    service->Schedule(60, "Kept", "", 1);
  }
  auto service = Make();
  EXPECT_FALSE(service->Schedule(60, "T", "B", 2));
  service->Cancel(1);
  service->CancelAll();
  service->DismissAll();
  EXPECT_EQ(Ids(service->Pending()), std::vector<int>{1});
  // One warning for each refused call: Schedule, Cancel, CancelAll and DismissAll. Pending() gives
  // none and still answers.
  EXPECT_EQ(CountLog("not initialised", LogLevel::Warning), 4);
}

TEST_F(NotifyServiceTest, ANegativeDelayIsRefused) {
  auto service = MakeInitialized();
  EXPECT_FALSE(service->Schedule(-1, "T", "B", 3));
  EXPECT_TRUE(service->Pending().empty());
  EXPECT_EQ(CountLog("delay -1 s is out of range", LogLevel::Warning), 1);
}

TEST_F(NotifyServiceTest, CancelRemovesOneIdAndCancelAllEveryOne) {
  auto service = MakeInitialized();
  for (int id : {1, 2, 3}) service->Schedule(60 * id, "T", "B", id);
  service->Cancel(2);
  service->Cancel(99);  // not pending: nothing happens
  EXPECT_EQ(Ids(service->Pending()), (std::vector<int>{1, 3}));
  service->CancelAll();
  EXPECT_TRUE(service->Pending().empty());
  EXPECT_TRUE(Make()->Pending().empty());  // and so the file says
}

TEST_F(NotifyServiceTest, PendingNotificationsSurviveANewInstance) {
  const std::string body = " \U0001F381 back soon \U0001F60D ";
  std::vector<ScheduledNotification> before;
  {
    auto service = MakeInitialized();
    service->Schedule(82800, "Mahjong Solitaire", body, 10001);
    service->Schedule(10, "Test", "t", 10000);
    before = service->Pending();
  }
  auto again = Make();
  EXPECT_EQ(again->Pending(), before);
  // The front entry is id 10001, scheduled first although it falls due long after id 10000.
  // Pending() keeps the order of scheduling, not of due time.
  EXPECT_EQ(again->Pending().front().body, body);
  // Loading works without Initialize, but Cancel would be refused.
  again->Initialize({Channel("main")});
  again->Cancel(10000);
  EXPECT_EQ(Ids(Make()->Pending()), std::vector<int>{10001});
}

TEST_F(NotifyServiceTest, TextThatIsNotUtf8IsKeptWithReplacementCharacters) {
  {
    auto service = MakeInitialized();
    EXPECT_TRUE(service->Schedule(60, "bad\xff", "ok", 1));
    // 0xFF can't occur in UTF-8. It becomes U+FFFD, the bytes EF BF BD, already in memory and not
    // just in the file, so both instances report the same title.
    EXPECT_EQ(service->Pending().front().title, "bad\xEF\xBF\xBD");
  }
  auto again = Make();
  ASSERT_EQ(again->Pending().size(), 1u);
  EXPECT_EQ(again->Pending().front().title, "bad\xEF\xBF\xBD");
  EXPECT_TRUE(SetAsideFiles().empty());
}

// Each of these files is set aside whole, with one warning, and the service starts empty and works.
TEST_F(NotifyServiceTest, AnUnreadableFileIsSetAsideAndTheServiceStartsEmpty) {
  // The members that follow the id, all valid and due in the future, so that in the cases using it
  // the id or the cut-off end is the only reason to refuse the file.
  const std::string entry =
      R"("title":"t","body":"b","channel":"main","due_utc":)" + std::to_string(Now() + 60);
  // The cases go from text that doesn't parse, through a wrong root, version or member type, to a
  // single bad entry. 4294967296 is 2^32, which would turn into 0 if cut to 32 bits.
  const std::vector<std::string> cases = {
      "",
      "not json at all",
      "[]",
      "{}",
      R"({"version":2,"pending":[],"displayed":[]})",
      R"({"version":1,"pending":{},"displayed":[]})",
      R"({"version":1,"pending":[]})",
      R"({"version":1,"pending":[{"id":"7",)" + entry + R"(}],"displayed":[]})",
      R"({"version":1,"pending":[{"id":4294967296,)" + entry + R"(}],"displayed":[]})",
      R"({"version":1,"pending":[{"id":1,"title":"t","body":"b","channel":"main","due_utc":1.5}],"displayed":[]})",
      R"({"version":1,"pending":[{"id":1,"title":"t","body":"b","due_utc":1}],"displayed":[]})",
      R"({"version":1,"pending":[7],"displayed":[]})",
      R"({"version":1,"pending":[],"displayed":[{"id":1,"bus_id":-1}]})",
      std::string("{\"version\":1,\"pending\":[{\"id\":1,") + entry + "}]",  // cut short
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // The counts below are for one case, so the files and log lines of the case before have to go
    // first.
    for (const auto& old : SetAsideFiles()) fs::remove(old);
    logs_.clear();
    WriteFile(FilePath(), text);

    auto service = MakeInitialized();
    EXPECT_TRUE(service->Pending().empty());
    auto aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside.front()), text);
    EXPECT_EQ(CountLog(FilePath().string() + " is unreadable", LogLevel::Warning), 1);
    // No other line of any level may accompany the warning.
    EXPECT_EQ(logs_.size(), 1u);

    // The damaged file has been moved away, so this write starts a new one that the next instance
    // can read.
    EXPECT_TRUE(service->Schedule(60, "T", "B", 5));
    EXPECT_EQ(Ids(Make()->Pending()), std::vector<int>{5});
  }
}

TEST_F(NotifyServiceTest, UnknownMembersAreIgnored) {
  // There is an unknown member at each level: in the root, in a pending entry and in a displayed
  // entry.
  WriteFile(FilePath(),
            R"({"version":1,"extra":true,"pending":[{"id":3,"title":"t","body":"b","channel":"c",)"
            R"("due_utc":)" +
                std::to_string(Now() + 60) + R"(,"sound":"x"}],"displayed":[{"id":9,"bus_id":4,"seen":1}]})");
  auto service = Make();
  EXPECT_EQ(Ids(service->Pending()), std::vector<int>{3});
  EXPECT_EQ(service->Displayed(), (std::map<int, uint32_t>{{9, 4}}));
  EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(NotifyServiceTest, UpdateShowsANotificationWhenItFallsDueAndOnlyOnce) {
  auto service = MakeInitialized();
  service->Schedule(10, "Title", "Body", 5);
  // Due at +10: nothing is shown at +9, and at exactly +10 it is, so the due second itself counts.
  clock_.Advance(9);
  service->Update();
  EXPECT_TRUE(bus_->shown.empty());
  clock_.Advance(1);
  service->Update();
  ASSERT_EQ(bus_->shown.size(), 1u);
  EXPECT_EQ(bus_->shown[0].appName, "Mahjong Solitaire");
  EXPECT_EQ(bus_->shown[0].title, "Title");
  EXPECT_EQ(bus_->shown[0].body, "Body");
  EXPECT_EQ(bus_->shown[0].replaces, 0u);
  EXPECT_TRUE(service->Pending().empty());
  // Maps the notification's own id to the id the bus returned, which a later replace or dismiss
  // needs.
  EXPECT_EQ(service->Displayed(), (std::map<int, uint32_t>{{5, 41}}));
  clock_.Advance(100);
  service->Update();
  EXPECT_EQ(bus_->shown.size(), 1u);

  auto again = Make();  // the file no longer holds it as pending
  EXPECT_TRUE(again->Pending().empty());
  EXPECT_EQ(again->Displayed(), (std::map<int, uint32_t>{{5, 41}}));
}

TEST_F(NotifyServiceTest, DueNotificationsAreShownSoonestFirstAndASecondOfTheSameIdReplacesTheShownOne) {
  auto service = MakeInitialized();
  // Scheduled in the opposite order of their due times, and both due at the same Update, so the
  // order shown can't come from the order of scheduling.
  service->Schedule(20, "late", "", 2);
  service->Schedule(10, "early", "", 1);
  clock_.Advance(30);
  service->Update();
  ASSERT_EQ(bus_->shown.size(), 2u);
  EXPECT_EQ(bus_->shown[0].title, "early");
  EXPECT_EQ(bus_->shown[1].title, "late");

  service->Schedule(5, "early again", "", 1);
  clock_.Advance(5);
  service->Update();
  ASSERT_EQ(bus_->shown.size(), 3u);
  EXPECT_EQ(bus_->shown[2].replaces, 41u);  // the bus id of the first "early"
  // The third show returned 43, which takes the place of 41 under id 1; "late" keeps 42.
  EXPECT_EQ(service->Displayed(), (std::map<int, uint32_t>{{1, 43}, {2, 42}}));
}

TEST_F(NotifyServiceTest, WithoutABusDueNotificationsAreDroppedWithOneLogLine) {
  bus_->fail = true;
  auto service = MakeInitialized();
  service->Schedule(10, "a", "", 1);
  service->Schedule(20, "b", "", 2);
  // Id 1 falls due in the first round and id 2 in the second; the third has nothing left to try.
  // Both shows fail, but only the first is logged.
  for (int i = 0; i < 3; ++i) {
    clock_.Advance(10);
    service->Update();
  }
  service->DismissAll();
  EXPECT_TRUE(service->Pending().empty());
  EXPECT_TRUE(service->Displayed().empty());
  EXPECT_EQ(CountLog("desktop notifications unavailable (show of id 1: no session bus)", LogLevel::Warning),
            1);
  EXPECT_EQ(logs_.size(), 1u);
  EXPECT_TRUE(Make()->Pending().empty());
}

TEST_F(NotifyServiceTest, DismissAllClosesWhatWasShownAlsoAfterARestart) {
  {
    auto service = MakeInitialized();
    service->Schedule(1, "a", "", 1);
    service->Schedule(2, "b", "", 2);
    service->Schedule(999, "c", "", 3);
    clock_.Advance(5);
    service->Update();
  }
  // The ids to close, 41 and 42, come from the displayed list in the file, as this instance has
  // shown nothing itself.
  auto service = MakeInitialized();
  service->DismissAll();
  EXPECT_EQ(bus_->closed, (std::vector<uint32_t>{41, 42}));
  EXPECT_TRUE(service->Displayed().empty());
  EXPECT_EQ(Ids(service->Pending()), std::vector<int>{3});  // pending ones are not touched
  service->DismissAll();
  EXPECT_EQ(bus_->closed.size(), 2u);
}

TEST_F(NotifyServiceTest, WhatFellDueWhileNothingRanIsDroppedNotShownLate) {
  {
    auto service = MakeInitialized();
    service->Schedule(60, "missed", "", 1);
    service->Schedule(600, "later", "", 2);
  }
  clock_.Advance(120);  // the game was closed meanwhile
  // At +120 id 1 is 60 s overdue. It is dropped while the service is being made, since it is gone
  // from Pending() before the first Update.
  auto service = Make();
  EXPECT_EQ(Ids(service->Pending()), std::vector<int>{2});
  service->Update();
  EXPECT_TRUE(bus_->shown.empty());
  EXPECT_EQ(CountLog("dropped 1 notification(s) that fell due while the game was not running: id 1",
                     LogLevel::Info),
            1);
  EXPECT_EQ(Ids(Make()->Pending()), std::vector<int>{2});
  // Now at +620, past the 600 of id 2. Update shows it although Initialize was not called on this
  // instance.
  clock_.Advance(500);
  service->Update();
  ASSERT_EQ(bus_->shown.size(), 1u);
  EXPECT_EQ(bus_->shown[0].title, "later");
}

// A run killed while it rewrote the file leaves its hidden temporary beside it. The next start removes
// those (whatever process id they carry, this one's too: a killed run's id comes back) and only those.
TEST_F(NotifyServiceTest, TemporariesLeftByKilledRunsAreRemovedAtTheNextStartAndNothingElse) {
  const std::string own = std::to_string(::getpid());
  const std::vector<std::string> left = {".notifications.json.tmp-4242-0", ".notifications.json.tmp-17-393",
                                         ".notifications.json.tmp-" + own + "-2"};
  const std::vector<std::string> kept = {
      ".other.json.tmp-4242-0",         // another file's temporary
      "notifications.json.tmp-4242-0",  // not hidden: not a name the writer makes
      ".notifications.json.tmp-4242",   // no counter
      ".notifications.json.tmp-42a-1",  // not a process id
      ".notifications.json.tmp-4242-1.bak"};
  for (const auto& name : left) WriteFile(dir_.path() / name, "{\"version\":1,\"pend");
  for (const auto& name : kept) WriteFile(dir_.path() / name, "keep");
  fs::create_directory(dir_.path() / "sub");
  WriteFile(dir_.path() / "sub" / ".notifications.json.tmp-4242-0", "keep");
  fs::create_directory(dir_.path() / ".notifications.json.tmp-5-5");  // a folder is never ours to remove

  auto service = Make();
  service->Update();  // the frame loop's first call, at the start of the run

  for (const auto& name : left) EXPECT_FALSE(fs::exists(dir_.path() / name)) << name;
  for (const auto& name : kept) EXPECT_EQ(ReadFile(dir_.path() / name), "keep") << name;
  EXPECT_TRUE(fs::exists(dir_.path() / "sub" / ".notifications.json.tmp-4242-0"));
  EXPECT_TRUE(fs::is_directory(dir_.path() / ".notifications.json.tmp-5-5"));
  EXPECT_EQ(CountLog("removed 3 temporary file(s) of notifications.json", LogLevel::Info), 1);

  // The service works on as before: what it schedules reaches its file.
  service->Initialize({Channel("main")});
  ASSERT_TRUE(service->Schedule(60, "t", "b", 7));
  EXPECT_EQ(Make()->Pending().size(), 1u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// What the window loop sleeps by: a loop that sleeps no longer than this and then updates shows the
// notification within a short poll of its moment, and sleeps for good with nothing pending.
TEST_F(NotifyServiceTest, SecondsUntilDueLetsAnIdleLoopShowANotificationOnTime) {
  auto service = MakeInitialized();
  service->Update();  // the file is read with the first frame
  EXPECT_EQ(service->SecondsUntilDue(), kNotDue);
  ASSERT_TRUE(service->Schedule(10, "Title", "Body", 7));
  const double first = service->SecondsUntilDue();
  EXPECT_GE(first, 8.0);
  EXPECT_LE(first, 10.0);
  double slept = 0;
  int wakes = 0;
  while (bus_->shown.empty() && wakes < 1000) {
    const double due = service->SecondsUntilDue();
    ASSERT_NE(due, kNotDue);
    clock_.Advance(due);  // the loop sleeps this long, then runs a frame
    slept += due;
    ++wakes;
    service->Update();
  }
  ASSERT_EQ(bus_->shown.size(), 1u);
  EXPECT_GE(slept, 9.0);  // not early: whole seconds of the clock
  EXPECT_LE(slept, 10.1);
  EXPECT_LT(wakes, 40);  // a few wakes, not a spin
  EXPECT_EQ(service->SecondsUntilDue(), kNotDue);
}

}  // namespace
}  // namespace engine
