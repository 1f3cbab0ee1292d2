// `mahjong-tool deal` through the tool's entry point: the JSON it prints, that its pairs clear the board
// in deal order with every removal legal, and its answers to bad arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "game/rules/LevelLayout.h"
#include "tests/support/ToolRun.h"
#include "tools/levels/LevelClearing.h"

namespace {

using Result = testing_support::ToolRun;

Result RunTool(std::vector<std::string> args) {
  std::vector<std::string> words;
  // Global options go before the command, as a user would type them.
  if (args.size() >= 2 && args[0] == "--data-dir") {
    words.insert(words.end(), args.begin(), args.begin() + 2);
    args.erase(args.begin(), args.begin() + 2);
  }
  words.emplace_back("deal");
  words.insert(words.end(), args.begin(), args.end());
  return testing_support::RunToolInProcess(words);
}

// Judges the deal from the printed JSON alone: the tiles are set up on a separate PositionBoard
// and the pairs removed in printed order, so an illegal step or a tile left over shows up as a
// failure.
TEST(DealCommand, PrintsTheBoardAndPairsThatClearItInOrder) {
  struct Case {
    std::vector<std::string> args;
    const char* kind;
    const char* source;
  } cases[] = {
      {{"--mode", "1", "--level", "1", "--seed", "42"}, "normal", "template"},
      {{"--mode=20", "--level=60", "--seed=7", "--bare"}, "normal", "bare"},
      {{"--daily", "--mode", "3", "--level", "124", "--seed", "18446744073709551615", "--bare"},
       "daily",
       "bare"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const Result r = RunTool(c.args);
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["kind"], c.kind);
    EXPECT_EQ(j["tileSource"], c.source);
    EXPECT_EQ(j["restarted"], false);
    EXPECT_EQ(j["restarts"], 0);
    // Only the type is checked, since how many redeals a board took depends on the seed.
    EXPECT_TRUE(j["redeals"].is_number_integer());
    EXPECT_TRUE(j.contains(std::string(c.kind) == "daily" ? "chapter" : "mode"));
    const auto& tiles = j["tiles"];
    ASSERT_EQ(j["tileCount"], tiles.size());
    ASSERT_GE(tiles.size(), 20u);

    // Rebuild the board from the printed places and play the printed pairs with the freedom rule.
    std::vector<game::TileAnchor> anchors;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      const auto& t = tiles[i];
      // Pairs name tiles by index, and the loops below use that number for both the printed tiles
      // and the rebuilt board, so index must equal position.
      EXPECT_EQ(t["index"], i);
      const int row = t["row"], column = t["column"];
      // Row 2, column 5 gives 5 + 36 * 2 = 77; the layer is left out, so stacked tiles can share a
      // coordinate.
      EXPECT_EQ(t["coordinate"], column + 36 * row);
      anchors.push_back({t["layer"], row, column});
    }
    tools::levels::PositionBoard board(anchors);
    // The printed free flags describe the full board, so they are compared before the first
    // removal can open more tiles.
    for (std::size_t i = 0; i < tiles.size(); ++i)
      EXPECT_EQ(tiles[i]["free"], board.IsFree(static_cast<int>(i)));
    const auto& pairs = j["pairs"];
    // Twice as many tiles as pairs, together with the presence check below, means each tile is
    // used exactly once.
    ASSERT_EQ(pairs.size() * 2, tiles.size());
    for (const auto& pair : pairs) {
      const int a = pair[0], b = pair[1];
      ASSERT_TRUE(board.Present(a) && board.Present(b) && a != b);
      // Both are tested before either is removed: a tile that only its partner's removal would
      // free does not make a legal pair.
      ASSERT_TRUE(board.IsFree(a) && board.IsFree(b)) << a << "," << b;
      EXPECT_EQ(tiles[a]["suit"], tiles[b]["suit"]);
      board.Remove(a);
      board.Remove(b);
    }
    EXPECT_EQ(board.Remaining(), 0);
  }
}

// The level names `mahjong --play` takes name the same level as the number flags.
TEST(DealCommand, ALevelNamedAsThePlayOptionNamesItDealsTheSameBoardAsTheNumberFlags) {
  struct Case {
    std::vector<std::string> named;
    std::vector<std::string> numbered;
  } cases[] = {
      {{"20:60"}, {"--mode", "20", "--level", "60"}},
      {{"--level", "8:30"}, {"--mode", "8", "--level", "30"}},
      {{"--level=daily:3:124"}, {"--daily", "--mode", "3", "--level", "124"}},
      {{"daily:1:7"}, {"--mode", "1", "--daily", "--level", "7"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.named.back());
    for (auto* args : {&c.named, &c.numbered}) args->insert(args->end(), {"--bare", "--seed", "11"});
    const Result named = RunTool(c.named);
    const Result numbered = RunTool(c.numbered);
    ASSERT_EQ(named.code, 0) << named.err;
    ASSERT_EQ(numbered.code, 0) << numbered.err;
    EXPECT_EQ(named.out, numbered.out);
  }
}

TEST(DealCommand, TheSeedDecidesTheDeal) {
  const std::vector<std::string> args = {"--mode", "8", "--level", "30", "--bare", "--seed"};
  auto deal = [&](const char* seed) {
    std::vector<std::string> a = args;
    a.push_back(seed);
    return RunTool(a).out;
  };
  const std::string first = deal("5");
  EXPECT_EQ(first, deal("5"));
  const nlohmann::json a = nlohmann::json::parse(first), b = nlohmann::json::parse(deal("6"));
  EXPECT_EQ(a["tiles"].size(), b["tiles"].size());
  EXPECT_NE(a["pairs"], b["pairs"]);
  // Without --seed a seed is drawn and printed, so the deal can be made again.
  const nlohmann::json drawn = nlohmann::json::parse(RunTool({"--mode", "8", "--level", "30", "--bare"}).out);
  ASSERT_TRUE(drawn["seed"].is_number_unsigned());
  // The drawn seed may use all 64 bits, so it is read as unsigned. The temporary string lives
  // until the call has returned, which keeps the pointer valid.
  const std::string again = deal(std::to_string(drawn["seed"].get<std::uint64_t>()).c_str());
  EXPECT_EQ(nlohmann::json::parse(again)["pairs"], drawn["pairs"]);
}

TEST(DealCommand, UsesTheGivenDataDirectoryAndKeepsIt) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("mahjong-deal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const Result r = RunTool({"--data-dir", dir.string(), "--mode", "1", "--level", "2", "--seed", "1"});
  // The tool ran in this process, so an override it set would outlast it. It is cleared before the
  // fatal check, which could leave the test early with later tests still pointed at this folder.
  engine::Paths::SetDataDirOverride({});
  EXPECT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_FALSE(std::filesystem::is_empty(dir));  // the stores the game screen opens live there
  std::filesystem::remove_all(dir);
}

TEST(DealCommand, BadArgumentsAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "--mode and --level are both needed"},
      {{"--mode", "3"}, "--mode and --level are both needed"},
      {{"--mode", "0", "--level", "1"}, "mode must be from 1 to 20, not 0"},
      {{"--mode", "21", "--level", "1"}, "mode must be from 1 to 20, not 21"},
      {{"--mode", "99999999999999999999", "--level", "1"}, "--mode needs a whole number"},
      {{"--daily", "--mode", "4", "--level", "1"}, "daily chapter must be from 1 to 3, not 4"},
      {{"--daily", "--mode", "0", "--level", "1"}, "daily chapter must be from 1 to 3, not 0"},
      {{"--mode", "2", "--level", "61"}, "level must be from 1 to 60 in mode 2, not 61"},
      {{"--mode", "2", "--level", "-1"}, "level must be from 1 to 60 in mode 2, not -1"},
      {{"--daily", "--mode", "1", "--level", "125"},
       "level must be from 1 to 124 in daily chapter 1, not 125"},
      {{"--mode", "x", "--level", "1"}, "--mode needs a whole number, not 'x'"},
      {{"--mode", "1", "--level", "2x"}, "--level needs a whole number, not '2x'"},
      {{"--mode", "1", "--level"}, "--level needs a number"},
      {{"--mode", "1", "--level", "1", "--seed", "-3"}, "--seed needs a whole number"},
      {{"--mode", "1", "--level", "1", "--frob"}, "unknown argument '--frob'"},
      {{"--mode", "1", "--level", "1", "--daily=yes"}, "--daily takes no value"},
      {{"3:61"}, "level 61 of '3:61' is out of range: a mode has levels 1..60"},
      {{"daily:4:1"}, "daily difficulty 4 of 'daily:4:1' is out of range"},
      {{"3:x"}, "a level is named MODE:LEVEL (mode 1..20) or daily:D:LEVEL (D 1..3), not '3:x'"},
      {{"3:17", "--mode", "2"}, "the level is named twice"},
      {{"--level", "17", "3:17"}, "the level is named twice"},
      {{"3:17", "daily:1:2"}, "the level is named twice"},
      {{"3:17", "--daily"}, "--daily goes with --mode and --level"},
  };
  for (const Case& c : cases) {
    const Result r = RunTool(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << c.message;
  }
  const Result help = RunTool({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: mahjong-tool deal"), std::string::npos);
}

}  // namespace
