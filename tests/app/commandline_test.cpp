// The `mahjong` command line: every option, and a clear error for each bad one.
#include <gtest/gtest.h>

#include "app/core/CommandLine.h"
#include "game/themes/TileThemeTable.h"

namespace {

using app::ParseCommandLine;

TEST(CommandLine, DefaultsStandInForAnAndroidPhone) {
  auto r = ParseCommandLine({});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.options.platform, "android");
  EXPECT_FALSE(r.options.headless);
  // Seed and quitAfter are optional values: left out, they are absent, which differs from a seed
  // of 0 or quitting after 0 seconds.
  EXPECT_FALSE(r.options.seed);
  EXPECT_FALSE(r.options.quitAfter);
  EXPECT_EQ(r.options.logLevel, "info");
  // The level reads "info" either way, so this flag is what tells a default from a level typed by
  // the user.
  EXPECT_FALSE(r.options.logLevelGiven) << "the game's own filter applies";
  EXPECT_FALSE(r.options.developer) << "no developer panel";
}

TEST(CommandLine, ReadsEveryOption) {
  // The values sit at edges where they can: the seed is 2 to the power 64 minus 1, the largest
  // that fits 64 bits, and the date is a leap day. --now uses the equals form among options with
  // separate values, so both forms are read in one line.
  auto r = ParseCommandLine({"--data-dir",
                             "/tmp/d",
                             "--platform",
                             "iphone",
                             "--seed",
                             "18446744073709551615",
                             "--now=2024-02-29T23:59",
                             "--window",
                             "540x960",
                             "--headless",
                             "--script",
                             "s.txt",
                             "--screenshot",
                             "x.png",
                             "--after",
                             "2.5",
                             "--quit-after",
                             "5",
                             "--log-level",
                             "debug"});
  ASSERT_TRUE(r.ok()) << r.errors[0];
  const auto& o = r.options;
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.platform, "iphone");
  EXPECT_EQ(*o.seed, 18446744073709551615ull);
  // Checked before the fields are read, since now is empty when no time was parsed.
  ASSERT_TRUE(o.now);
  EXPECT_EQ(o.now->year, 2024);
  EXPECT_EQ(o.now->month, 2);
  EXPECT_EQ(o.now->day, 29);
  EXPECT_EQ(o.now->hour, 23);
  EXPECT_EQ(o.now->minute, 59);
  EXPECT_EQ(o.windowWidth, 540);
  EXPECT_EQ(o.windowHeight, 960);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.screenshot, "x.png");
  EXPECT_DOUBLE_EQ(o.screenshotAfter, 2.5);
  EXPECT_DOUBLE_EQ(*o.quitAfter, 5);
  EXPECT_EQ(o.logLevel, "debug");
  EXPECT_TRUE(o.logLevelGiven);
  // --demo gets command lines of its own because it is refused together with --script, which the
  // long list above contains.
  EXPECT_TRUE(ParseCommandLine({"--demo", "--demo-dir", "out"}).options.demo);
  // --screenshot-dir fills demoDir; there is no separate field for it here.
  EXPECT_EQ(ParseCommandLine({"--demo", "--screenshot-dir", "shots"}).options.demoDir, "shots");
  EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
  EXPECT_TRUE(ParseCommandLine({"--developer"}).options.developer);
}

// A bad value must give one error and not a second one for the same argument. The table holds just
// the part of each message that matters, since the check looks for it anywhere in the line.
TEST(CommandLine, BadArgumentsEachGiveALine) {
  // The times are wrong in one respect each: 29 February in a year that is not a leap year, month
  // 13, a space in place of the T, and hour 24. 10x10 has the right form, so it shows that the
  // window size is also checked for its range.
  struct Case {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--platform", "windows"}, "--platform must be android, iphone or editor"},
      {{"--seed", "-3"}, "--seed needs a non-negative integer"},
      {{"--seed", "12abc"}, "--seed needs a non-negative integer"},
      {{"--now", "2023-02-29T10:00"}, "--now needs a local time"},
      {{"--now", "2024-13-01T10:00"}, "--now needs a local time"},
      {{"--now", "2024-01-01 10:00"}, "--now needs a local time"},
      {{"--now", "2024-01-01T24:00"}, "--now needs a local time"},
      {{"--window", "720"}, "--window needs WIDTHxHEIGHT"},
      {{"--window", "10x10"}, "--window needs WIDTHxHEIGHT"},
      {{"--after", "soon"}, "--after needs seconds"},
      {{"--quit-after", "-1"}, "--quit-after needs seconds"},
      {{"--log-level", "loud"}, "--log-level must be"},
      {{"--script"}, "--script needs a value"},
      {{"--fullscreen"}, "unknown argument '--fullscreen'"},
      {{"--demo", "--script", "a.txt"}, "--demo and --script cannot be used together"},
  };
  for (const Case& c : cases) {
    auto r = ParseCommandLine(c.args);
    ASSERT_EQ(r.errors.size(), 1u) << c.args[0];
    EXPECT_NE(r.errors[0].find(c.error), std::string::npos) << r.errors[0];
  }
  // Several bad arguments: one line each, and the good ones still read.
  auto r = ParseCommandLine({"--seed", "x", "--platform", "editor", "--bogus"});
  // The bad seed and the unknown option count, but "x" is not reported again as a stray argument.
  // The platform between them is read all the same, so parsing does not stop at the first error.
  EXPECT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.options.platform, "editor");
}

// The rows stand on both sides of the limits: level 60 passes and 61 fails for mode 1, daily level
// 124 passes and 125 fails, mode 20 passes and 21 fails. A change in the number of packaged levels
// has to be carried into these rows and their messages.
TEST(CommandLine, PlayTargetsOutsideThePackagedLevelsAreRefusedWithTheirRange) {
  struct Case {
    const char* value;
    const char* error;  // empty: accepted
  } cases[] = {
      {"1:60", ""},
      {"20:1", ""},
      {"daily:3:124", ""},
      {"1:61", "--play: level 61 is out of range: mode 1 has levels 1..60"},
      {"1:99", "--play: level 99 is out of range: mode 1 has levels 1..60"},
      {"1:0", "--play: level 0 is out of range: mode 1 has levels 1..60"},
      {"daily:1:125", "--play: level 125 is out of range: daily levels are 1..124"},
      {"daily:1:200", "--play: level 200 is out of range: daily levels are 1..124"},
      {"21:1", "--play: mode 21 is out of range: modes are 1..20"},
      {"daily:4:1", "--play: daily difficulty 4 is out of range: difficulties are 1..3"},
      {"1:x", "--play takes MODE:LEVEL (mode 1..20) or daily:D:LEVEL (D 1..3), not '1:x'"},
  };
  for (const Case& c : cases) {
    auto r = ParseCommandLine({"--play", c.value});
    // Compares the first character with the terminating zero, which is how an empty C string is
    // recognised.
    if (*c.error == 0) {
      // The guard matters when the check fails: the message must not index an empty error list.
      EXPECT_TRUE(r.ok()) << c.value << ": " << (r.errors.empty() ? "" : r.errors[0]);
      EXPECT_TRUE(r.options.play) << c.value;
      continue;
    }
    ASSERT_EQ(r.errors.size(), 1u) << c.value;
    EXPECT_EQ(r.errors[0], c.error);
    // A refused target leaves play unset, so a caller that looks at play alone does not get a
    // level out of range.
    EXPECT_FALSE(r.options.play) << c.value;
  }
}

TEST(CommandLine, AnOptionIsNeverTakenAsTheValueOfTheOneBefore) {
  auto r = ParseCommandLine({"--screenshot", "--headless"});
  // One error, not two: the option lacking its value is reported, and the next argument then
  // starts afresh.
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "--screenshot needs a value, not the option '--headless'");
  EXPECT_TRUE(r.options.screenshot.empty());
  EXPECT_TRUE(r.options.headless) << "the option is read as itself";

  // The first element names its type because a bare inner brace list gives the compiler nothing to
  // deduce the list's element type from; the others then convert to it.
  for (std::vector<std::string> args : {std::vector<std::string>{"--data-dir", "--demo"},
                                        {"--script", "--log-level=debug"},
                                        {"--play", "--help"},
                                        {"--log-level", "-h"}}) {
    auto bad = ParseCommandLine(args);
    ASSERT_EQ(bad.errors.size(), 1u) << args[0];
    // The message is built from the row itself and quotes the second argument in full, including
    // "=debug" where that is attached.
    EXPECT_EQ(bad.errors[0], args[0] + " needs a value, not the option '" + args[1] + "'");
  }
  // Values that only look alike are still values: a file named with one dash, and "=" given on purpose.
  EXPECT_EQ(ParseCommandLine({"--screenshot", "-shot.png"}).options.screenshot, "-shot.png");
  // Joined by the equals sign, a value is taken as it stands even with two leading dashes. Without
  // it, what counts is more than a leading dash: "-h" is refused above, while "-shot.png" passes.
  EXPECT_EQ(ParseCommandLine({"--screenshot=--odd.png"}).options.screenshot, "--odd.png");
}

}  // namespace

namespace {

TEST(CommandLine, ServicesTakesOneHttpAddress) {
  EXPECT_EQ(ParseCommandLine({}).options.services, "");
  auto r = ParseCommandLine({"--services", "http://127.0.0.1:8080"});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.options.services, "http://127.0.0.1:8080");
  EXPECT_TRUE(ParseCommandLine({"--services=https://services.example.test"}).ok());
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--services", "ftp://127.0.0.1"},
       "--services needs an http:// or https:// address, not 'ftp://127.0.0.1'"},
      {{"--services", "127.0.0.1:8080"},
       "--services needs an http:// or https:// address, not '127.0.0.1:8080'"},
      {{"--services", "http://"}, "--services needs an http:// or https:// address, not 'http://'"},
      {{"--services", "--headless"}, "--services needs a value, not the option '--headless'"},
  };
  for (const Case& c : cases) {
    auto bad = ParseCommandLine(c.args);
    ASSERT_EQ(bad.errors.size(), 1u) << c.args[1];
    EXPECT_EQ(bad.errors[0], c.error);
  }
  EXPECT_NE(app::CommandLineHelp().find("--services URL"), std::string::npos);
  EXPECT_NE(app::CommandLineHelp().find("$MAHJONG_SERVICES"), std::string::npos);
  // What a run without a server does: it asks none (there is no default server).
  EXPECT_NE(app::CommandLineHelp().find("without one no server is asked"), std::string::npos);
  EXPECT_EQ(app::CommandLineHelp().find("the maker's https servers"), std::string::npos);
}

// --theme takes its range and names from the theme table: every row is accepted and named by the help
// and the refusal, the number after the last row is refused.
TEST(CommandLine, ThemeTakesEveryRowOfTheThemeTable) {
  std::string names;
  for (int n = 1; n <= TileThemeTable::kCount; ++n) {
    const auto r = ParseCommandLine({"--theme", std::to_string(n)});
    EXPECT_TRUE(r.ok()) << n;
    EXPECT_EQ(r.options.theme, n);
    std::string title(TileThemeTable::Find(n)->title);
    for (char& c : title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names += (n > 1 ? ", " : "") + std::to_string(n) + " " + title;
  }
  EXPECT_NE(app::CommandLineHelp().find("--theme N              use tile theme N (" + names + ")"),
            std::string::npos)
      << app::CommandLineHelp();
  const auto past = ParseCommandLine({"--theme", std::to_string(TileThemeTable::kCount + 1)});
  ASSERT_EQ(past.errors.size(), 1u);
  EXPECT_EQ(past.errors[0], "--theme takes a tile theme 1.." + std::to_string(TileThemeTable::kCount) + " (" +
                                names + "), not '" + std::to_string(TileThemeTable::kCount + 1) + "'");
}

}  // namespace
