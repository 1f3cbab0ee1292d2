// `mahjong-tool notifications` through the tool's own entry point, against a scratch data directory
// filled by the real notification service.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/notify/LocalNotifications.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Paths.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ToolRun.h"

namespace {

using Result = testing_support::ToolRun;

// Checks the exit code and printed text of the `notifications` command on files written by the
// engine's own service or by hand. SetUp pins the time zone to UTC and starts a simulated clock at
// a fixed moment, so due times can be compared as literal text. A test fills the directory first,
// then Run starts the tool inside this process on the same directory. TZ and the data directory
// override are process-wide, so TearDown puts them back for the tests that follow.
class NotificationsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // Due times are printed in the machine's zone; UTC makes them readable here.
    const char* tz = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer from getenv. nullopt keeps
    // "not set" apart from "set to empty".
    savedTz_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    // The C library reads TZ again here, and TearDown needs the same call after restoring it.
    tzset();
    engine::LocalDateTime start;
    ASSERT_TRUE(engine::ParseLocalDateTime("2026-12-22T10:00", start));
    clock_.SetStart(start, engine::LocalClock::Mode::Simulated);
  }
  void TearDown() override {
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      // An empty TZ is not the same as none, so a variable that was absent is removed again.
      unsetenv("TZ");
    }
    tzset();
    engine::Paths::SetDataDirOverride({});
  }

  Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dir_.path().string(), "notifications"});
    return testing_support::RunToolInProcess(args);
  }

  testing_support::ScratchDir dir_{"mahjong-notify-tool"};
  engine::LocalClock clock_;
  std::optional<std::string> savedTz_;
};

TEST_F(NotificationsCommandTest, AnEmptyDataDirectoryHasNoPendingNotifications) {
  Result result = Run({});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.out, "no pending notifications\n");
  EXPECT_EQ(result.err, "");
}

// Reading commands never make the data folder or a store: a missing folder is said, exit 1; a folder
// without a store is read as empty and stays empty. Both through the entry point and the built program.
TEST_F(NotificationsCommandTest, ReadingCommandsMakeNoFolderAndNoStore) {
  const std::filesystem::path missing = dir_.path() / "missing";
  const std::filesystem::path empty = dir_.path() / "empty";
  std::filesystem::create_directory(empty);
  struct Case {
    std::vector<std::string> command;
    int codeInEmpty;
    std::string outInEmpty;
  } cases[] = {
      {{"notifications"}, 0, "no pending notifications\n"},
      {{"prefs", "list"}, 0, ""},
      {{"prefs", "--", "get", "k"}, 1, ""},
  };
  const std::filesystem::path tool = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "app" / "mahjong-tool";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.command.back());
    std::vector<std::string> args = {"--data-dir", missing.string()};
    args.insert(args.end(), c.command.begin(), c.command.end());
    const Result inProcess = testing_support::RunToolInProcess(args);
    EXPECT_EQ(inProcess.code, 1);
    EXPECT_NE(inProcess.err.find("cannot use the data directory: " + missing.string() + " does not exist"),
              std::string::npos)
        << inProcess.err << inProcess.out;
    std::string line = tool.string();
    for (const std::string& w : args) line += " '" + w + "'";
    EXPECT_NE(std::system((line + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));

    args[1] = empty.string();
    const Result inEmpty = testing_support::RunToolInProcess(args);
    EXPECT_EQ(inEmpty.code, c.codeInEmpty) << inEmpty.err;
    EXPECT_EQ(inEmpty.out, c.outInEmpty);
    line = tool.string();
    for (const std::string& w : args) line += " '" + w + "'";
    const int status = std::system((line + " >/dev/null 2>&1").c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.codeInEmpty);
    EXPECT_TRUE(std::filesystem::is_empty(empty)) << "the reading command made a file";
  }
  engine::Paths::SetDataDirOverride({});
}

TEST_F(NotificationsCommandTest, ListsEveryPendingOneSoonestFirstOneALine) {
  {
    // The inner block destroys the service before the command reads the directory.
    engine::LocalNotifications service(dir_.path(), clock_, nullptr);
    engine::NotificationChannel channel;
    channel.id = "quolden";
    service.Initialize({channel});
    // Scheduled first but due last: 82800 seconds are 23 hours, so 10:00 becomes 09:00 the next
    // day. The spaces around the text must survive into the listing.
    service.Schedule(82800, "Mahjong Solitaire", " \xF0\x9F\x8E\x81 Your daily bonus awaits! ", 10001);
    // A raw newline or tab would break the one-line, tab-separated format, so the listing must
    // show them as \n and \t.
    service.Schedule(10, "Mahjong Solitaire", "two\nlines\tand a tab", 10000);
  }
  Result result = Run({});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out,
            "10000\t2026-12-22T10:00:10\tMahjong Solitaire\ttwo\\nlines\\tand a tab\n"
            "10001\t2026-12-23T09:00:00\tMahjong Solitaire\t \xF0\x9F\x8E\x81 Your daily bonus awaits! \n");

  {
    engine::LocalNotifications service(dir_.path(), clock_, nullptr);
    service.Initialize({});
    service.CancelAll();
  }
  EXPECT_EQ(Run({}).out, "no pending notifications\n");
}

TEST_F(NotificationsCommandTest, AnUnreadableFileFailsNamingItAndIsLeftAlone) {
  const auto path = dir_.path() / "notifications.json";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // tool runs.
  std::ofstream(path) << "{broken";
  Result result = Run({});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find(path.string() + " is unreadable: not a JSON object"), std::string::npos)
      << result.err;
  std::ifstream in(path);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "{broken");
}

TEST_F(NotificationsCommandTest, AnUnknownArgumentIsAUsageError) {
  // Exit code 2 marks a wrong command line, while 1 marks data that could not be read.
  Result result = Run({"--all"});
  EXPECT_EQ(result.code, 2);
  EXPECT_NE(result.err.find("unexpected argument '--all'"), std::string::npos) << result.err;
  EXPECT_EQ(Run({"--help"}).code, 0);
}

}  // namespace
