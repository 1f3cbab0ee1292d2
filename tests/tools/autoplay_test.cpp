// `mahjong-tool autoplay` through the tool's entry point on small ranges: levels across a tenth-level
// gift and the end of a range, daily levels with the calendar's award, a mode's last level played with
// undos, a hint and a shuffle on a kept store and then replayed, the report's verdict, and bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ToolRun.h"
#include "tools/autoplay/AutoplayCommand.h"
#include "tools/autoplay/AutoplayReport.h"

namespace {

// Plays small level ranges through the tool in this process and judges each run by its exit code,
// its two output streams and the JSON object it prints. RunTool captures a run and parses that
// object, ExpectClean checks what must hold when every planned level was won, and the tests then
// compare the counts that depend on their range. The report's verdict and the argument parser are
// also called directly, with no play.
struct Result : testing_support::ToolRun {
  nlohmann::json report;  // the --json line, when there is one
};

// Parses from the last '{' to the end of the output, so nothing may follow the JSON and it may
// hold no nested object. Parse exceptions are off: a malformed tail gives a discarded value, which
// ExpectClean rejects as not an object.
Result RunTool(const std::vector<std::string>& args) {
  Result r{testing_support::RunToolInProcess(args), {}};
  const std::size_t last = r.out.rfind('{');
  if (last != std::string::npos) r.report = nlohmann::json::parse(r.out.substr(last), nullptr, false);
  return r;
}

// The object check is fatal because operator[] with a key throws on a const value that is not an
// object. Levels won are compared with levels planned, not with a number, so the helper suits any
// range.
void ExpectClean(const Result& r) {
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  ASSERT_TRUE(r.report.is_object()) << r.out;
  EXPECT_EQ(r.report["ok"], true);
  EXPECT_EQ(r.report["errors"], 0) << r.report["firstErrors"].dump();
  EXPECT_EQ(r.report["failures"].size(), 0u) << r.report["failures"].dump();
  EXPECT_EQ(r.report["crashed"], false);
  EXPECT_EQ(r.report["appRestarts"], 0);
  EXPECT_EQ(r.report["ratePrompts"], 0);
  EXPECT_EQ(r.report["levelsWon"], r.report["levelsPlanned"]);
  EXPECT_GT(r.report["frames"], 0);
  EXPECT_GT(r.report["storeBytes"], 0);
  EXPECT_NE(r.out.find("result: OK"), std::string::npos);
}

// No --data-dir is given, so the store starts empty and the counts below belong to this run alone.
// One option is joined to its value with '=', the others are separate words; both forms must
// parse.
TEST(AutoplayCommand, WinsLevelsAcrossAGiftAndDailyLevelsWithTheirAward) {
  const Result r = RunTool({"autoplay", "--modes", "1", "--levels", "9-11", "--daily-chapters", "1",
                            "--daily-levels=1-2", "--seed", "3", "--quiet", "--json"});
  ExpectClean(r);
  const nlohmann::json& j = r.report;
  EXPECT_EQ(j["levelsPlanned"], 5);
  EXPECT_EQ(j["normalWon"], 3);
  EXPECT_EQ(j["dailyWon"], 2);
  // Only the normal wins count as first wins and earn stars: 3 here, although 5 levels were won.
  EXPECT_EQ(j["firstWins"], 3);
  EXPECT_EQ(j["stars"], 3);
  EXPECT_EQ(j["levelGifts"], 1);   // level 10's first win
  EXPECT_EQ(j["dailyAwards"], 1);  // the day won for the first time, once
  EXPECT_EQ(j["loginGifts"], 1);   // a fresh store's first day...
  EXPECT_EQ(j["loginHints"], 2);   // ...pays day 1's hints though its OK is pressed as it opens
  EXPECT_EQ(j["loginHintsDue"], 2);
  EXPECT_EQ(j["mixedLevels"], 0);  // none of 9, 10, 11, 1201, 1202 is a multiple of 7
  // The report still names its temporary folder, but the folder must be gone once the run has
  // returned.
  EXPECT_EQ(j["dataKept"], false);
  EXPECT_FALSE(std::filesystem::exists(j["dataDir"].get<std::string>()));
  EXPECT_EQ(r.err, "");  // quiet
}

TEST(AutoplayCommand, PlaysAModesLastLevelWithUndoHintAndShuffleThenReplaysItOnTheKeptStore) {
  const auto dir =
      std::filesystem::temp_directory_path() /
      ("mahjong-autoplay-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  // The name can repeat between test runs, and a store left by an aborted one would make level 60
  // a replay, with no star or gift in the first run.
  std::filesystem::remove_all(dir);
  const std::vector<std::string> args = {"--data-dir",  dir.string(), "autoplay", "--modes",
                                         "2",           "--levels",   "60",       "--no-daily",
                                         "--mix-every", "1",          "--json"};
  const Result first = RunTool(args);
  ExpectClean(first);
  EXPECT_EQ(first.report["levelsWon"], 1);
  EXPECT_EQ(first.report["mixedLevels"], 1);
  EXPECT_EQ(first.report["undos"], 3);  // a selection and two matches taken back
  EXPECT_EQ(first.report["hints"], 1);
  EXPECT_EQ(first.report["shuffles"], 1);
  EXPECT_EQ(first.report["levelGifts"], 1);  // level 60 is a tenth level too
  EXPECT_EQ(first.report["stars"], 1);
  EXPECT_EQ(first.report["dataKept"], true);
  EXPECT_EQ(std::filesystem::file_size(dir / "PlayerPrefs.sqlite3"),
            first.report["storeBytes"].get<std::uintmax_t>());
  EXPECT_NE(first.err.find("mode 2: 1/1 won"), std::string::npos) << first.err;

  // The same level again: a replay earns no star and no gift; the login of the day is already booked.
  const Result again = RunTool(args);
  ExpectClean(again);
  // Stars are the store's total, not the run's gain: 1 before plus 0 first wins leaves 1.
  EXPECT_EQ(again.report["starsBefore"], 1);
  EXPECT_EQ(again.report["stars"], 1);
  EXPECT_EQ(again.report["firstWins"], 0);
  EXPECT_EQ(again.report["levelGifts"], 0);
  EXPECT_EQ(again.report["loginGifts"], 0);
  std::filesystem::remove_all(dir);
}

// The baseline passes because its stars add up: 10 before plus 3 first wins is 13, the fourth win
// being a replay. Setting stars to 12 breaks just that sum.
TEST(AutoplayReport, FailsOnAnyLevelNotWonAnErrorLineOrAStarCountOff) {
  tools::autoplay::AutoplayReport good;
  good.levelsPlanned = 4;
  good.levelsWon = 4;
  good.firstWins = 3;
  good.starsBefore = 10;
  good.stars = 13;
  EXPECT_TRUE(good.Ok());
  struct Case {
    const char* name;
    void (*spoil)(tools::autoplay::AutoplayReport&);
  } cases[] = {
      {"a level not won", [](auto& r) { r.levelsWon = 3; }},
      {"an error line", [](auto& r) { r.errors = 1; }},
      {"stars off", [](auto& r) { r.stars = 12; }},
      {"a crash", [](auto& r) { r.crashed = true; }},
      {"stopped", [](auto& r) { r.stopped = true; }},
      {"a login gift unpaid", [](auto& r) { r.loginHintsDue = 2; }},
      {"a failure",
       [](auto& r) {
         r.failures.push_back({false, 1, 2, 3, "stuck"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case spoils a fresh copy, so a verdict that ignored one field could not be hidden by
    // the damage of an earlier case.
    tools::autoplay::AutoplayReport r = good;
    c.spoil(r);
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.Table().find("result: FAILED"), std::string::npos);
    EXPECT_EQ(r.Json()["ok"], false);
  }
  tools::autoplay::AutoplayReport failed = good;
  failed.failures.push_back({true, 3, 124, 77, "no dealt board stood"});
  EXPECT_NE(failed.Table().find("not won: daily 3 level 124 (seed 77): no dealt board stood"),
            std::string::npos);
}

TEST(AutoplayCommand, BadArgumentsAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"--modes", "0-3"}, "--modes needs A-B or A with 1 <= A <= B <= 20, not '0-3'"},
      {{"--levels", "5-2"}, "not '5-2'"},
      {{"--levels", "61"}, "<= 60"},
      {{"--daily-levels", "1-125"}, "<= 124"},
      {{"--daily-chapters", "x"}, "not 'x'"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
      {{"--mix-every"}, "--mix-every needs a number"},
      {{"--quiet=yes"}, "--quiet takes no value"},
      {{"--now", "2026-13-01T09:00"}, "--now needs a local time YYYY-MM-DDTHH:MM, not '2026-13-01T09:00'"},
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"--level", "3:61"}, "level 61 of '3:61' is out of range"},
      {{"daily:0:1"}, "daily difficulty 0 of 'daily:0:1' is out of range"},
      {{"--level"}, "--level needs a level such as 3:17"},
      {{"3:17", "--modes", "2"}, "a level named 3:17 goes without the ranges"},
      {{"3:17", "4:1"}, "name one level"},
      {{"--daily-levels", "3", "--no-daily"}, "--no-daily leaves nothing to play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args = {"autoplay"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result r = RunTool(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  const Result help = RunTool({"autoplay", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: mahjong-tool [--data-dir DIR] autoplay"), std::string::npos);
}

TEST(AutoplayCommand, ParsesRangesAndSwitches) {
  tools::autoplay::AutoplayOptions o;
  // The flags start opposite to the values expected, so the checks after the call prove that the
  // parser writes both.
  bool help = true, json = false;
  ASSERT_EQ(tools::autoplay::ParseAutoplayArgs(
                {"--modes=3-7", "--levels", "60", "--no-daily", "--no-mix", "--seed", "18446744073709551615",
                 "--fps", "60", "--now", "2027-03-05T07:30", "--json"},
                o, help, json),
            "");
  EXPECT_EQ(o.modes.first, 3);
  EXPECT_EQ(o.modes.last, 7);
  EXPECT_EQ(o.levels.first, 60);
  EXPECT_EQ(o.levels.last, 60);
  EXPECT_FALSE(o.daily);
  EXPECT_FALSE(o.mix);
  // The largest unsigned 64-bit value, which a signed parse would refuse or change.
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.fps, 60);
  ASSERT_TRUE(o.start);
  EXPECT_EQ(engine::FormatLocalDateTime(*o.start), "2027-03-05T07:30:00");
  EXPECT_FALSE(help);
  EXPECT_TRUE(json);
  // Defaults: the whole game.
  tools::autoplay::AutoplayOptions d;
  ASSERT_EQ(tools::autoplay::ParseAutoplayArgs({}, d, help, json), "");
  // 20 modes of 60 levels are 1200, 3 daily chapters of 124 are 372, together 1572.
  EXPECT_EQ(d.modes.Count() * d.levels.Count() + d.dailyChapters.Count() * d.dailyLevels.Count(), 1572);
  EXPECT_TRUE(d.daily && d.mix);
  EXPECT_FALSE(d.start);  // today
  EXPECT_EQ(d.mixEvery, 7);
}

// Naming normal levels leaves the dailies out unless they are named too, and the other way round; a
// level named as `mahjong --play` names it is that level alone.
TEST(AutoplayCommand, WhatTheArgumentsNameIsWhatIsPlayed) {
  struct Case {
    std::vector<std::string> args;
    bool normal, daily;
    tools::autoplay::Range modes, levels, chapters, dailyLevels;
  } cases[] = {
      {{}, true, true, {1, 20}, {1, 60}, {1, 3}, {1, 124}},
      {{"--modes", "3", "--levels", "17"}, true, false, {3, 3}, {17, 17}, {1, 3}, {1, 124}},
      {{"--levels", "5-9"}, true, false, {1, 20}, {5, 9}, {1, 3}, {1, 124}},
      {{"--daily-levels", "121"}, false, true, {1, 20}, {1, 60}, {1, 3}, {121, 121}},
      {{"--daily"}, false, true, {1, 20}, {1, 60}, {1, 3}, {1, 124}},
      {{"--modes", "1", "--levels", "1", "--daily-chapters", "1", "--daily-levels", "121"},
       true,
       true,
       {1, 1},
       {1, 1},
       {1, 1},
       {121, 121}},
      {{"--modes", "2", "--daily"}, true, true, {2, 2}, {1, 60}, {1, 3}, {1, 124}},
      {{"--no-daily"}, true, false, {1, 20}, {1, 60}, {1, 3}, {1, 124}},
      {{"3:17"}, true, false, {3, 3}, {17, 17}, {1, 3}, {1, 124}},
      {{"--level", "20:60"}, true, false, {20, 20}, {60, 60}, {1, 3}, {1, 124}},
      {{"--level=daily:2:40"}, false, true, {1, 20}, {1, 60}, {2, 2}, {40, 40}},
  };
  auto same = [](const tools::autoplay::Range& a, const tools::autoplay::Range& b) {
    return a.first == b.first && a.last == b.last;
  };
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& w : c.args) words += w + " ";
    SCOPED_TRACE(words);
    tools::autoplay::AutoplayOptions o;
    bool help = false, json = false;
    ASSERT_EQ(tools::autoplay::ParseAutoplayArgs(c.args, o, help, json), "");
    EXPECT_EQ(o.normal, c.normal);
    EXPECT_EQ(o.daily, c.daily);
    EXPECT_TRUE(same(o.modes, c.modes));
    EXPECT_TRUE(same(o.levels, c.levels));
    EXPECT_TRUE(same(o.dailyChapters, c.chapters));
    EXPECT_TRUE(same(o.dailyLevels, c.dailyLevels));
  }
}

// The README's replay of one level plays that level and nothing else.
TEST(AutoplayCommand, ReplaysOneNamedLevelAlone) {
  const Result numbered = RunTool({"autoplay", "--modes", "3", "--levels", "17", "--seed", "5", "--json"});
  ExpectClean(numbered);
  EXPECT_EQ(numbered.report["levelsPlanned"], 1);
  EXPECT_EQ(numbered.report["normalWon"], 1);
  EXPECT_EQ(numbered.report["dailyWon"], 0);
  EXPECT_EQ(numbered.err.find("daily"), std::string::npos) << numbered.err;
  const Result daily = RunTool({"autoplay", "daily:2:40", "--seed", "5", "--quiet", "--json"});
  ExpectClean(daily);
  EXPECT_EQ(daily.report["levelsPlanned"], 1);
  EXPECT_EQ(daily.report["normalWon"], 0);
  EXPECT_EQ(daily.report["dailyWon"], 1);
}

}  // namespace

// The board state alone plays the levels and deals the full run plays, with the same mixed moves, and
// needs no screen, store or clock for it.
TEST(AutoplayCommand, TheBoardStateAlonePlaysTheSameLevelsAsTheScreens) {
  const std::vector<std::string> args = {"autoplay", "--modes",    "2",           "--levels",
                                         "56-60",    "--no-daily", "--mix-every", "2",
                                         "--seed",   "5",          "--quiet",     "--json"};
  const Result screens = RunTool(args);
  ExpectClean(screens);
  std::vector<std::string> boardArgs = args;
  boardArgs.push_back("--board-state");
  const Result board = RunTool(boardArgs);
  EXPECT_EQ(board.code, 0) << board.out << board.err;
  ASSERT_TRUE(board.report.is_object()) << board.out;
  EXPECT_EQ(board.report["ok"], true);
  EXPECT_EQ(board.report["boardState"], true);
  EXPECT_EQ(board.report["frames"], 0);
  EXPECT_EQ(board.report["storeBytes"], 0);
  for (const char* figure : {"levelsPlanned", "levelsWon", "normalWon", "redeals", "restarts", "mixedLevels",
                             "undos", "hints", "shuffles"}) {
    EXPECT_EQ(board.report[figure], screens.report[figure]) << figure;
  }
  EXPECT_EQ(board.report["levelsWon"], 5);
  EXPECT_EQ(board.report["shuffles"], 3);  // levels 56, 58 and 60 (overall 116, 118 and 120)
  EXPECT_NE(board.out.find("autoplay report (the board state alone)"), std::string::npos) << board.out;

  const Result refused = RunTool({"autoplay", "--board-state", "--ad-networks", "x.json"});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("--board-state plays the board alone"), std::string::npos) << refused.err;
}
