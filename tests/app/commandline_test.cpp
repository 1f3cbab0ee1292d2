// The `mahjong` command line: every option, and a clear error for each bad one.
#include <gtest/gtest.h>

#include "app/core/CommandLine.h"

namespace {

using app::ParseCommandLine;

TEST(CommandLine, DefaultsStandInForAnAndroidPhone) {
  auto r = ParseCommandLine({});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.options.platform, "android");
  EXPECT_FALSE(r.options.headless);
  EXPECT_FALSE(r.options.seed);
  EXPECT_FALSE(r.options.quitAfter);
  EXPECT_EQ(r.options.logLevel, "info");
}

TEST(CommandLine, ReadsEveryOption) {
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
  EXPECT_TRUE(ParseCommandLine({"--demo", "--demo-dir", "out"}).options.demo);
  EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
}

TEST(CommandLine, BadArgumentsEachGiveALine) {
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
  EXPECT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.options.platform, "editor");
}

}  // namespace
