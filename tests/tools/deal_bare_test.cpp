// `mahjong-tool deal --bare` deals on the board state alone; the game screen with template tiles must
// print the very same board for a seed, also when the deal needed a redeal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/ToolRun.h"

namespace {

nlohmann::json Deal(std::vector<std::string> args) {
  args.insert(args.begin(), "deal");
  const testing_support::ToolRun r = testing_support::RunToolInProcess(args);
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  return nlohmann::json::parse(r.out);
}

TEST(DealBare, ThePureDealerPrintsTheGameScreensBoard) {
  const std::vector<std::vector<std::string>> levels = {
      {"--mode", "1", "--level", "1", "--seed", "3"},
      {"--mode", "15", "--level", "50", "--seed", "68"},  // this seed's first attempt dead-ends
      {"--daily", "--mode", "2", "--level", "40", "--seed", "11"},
  };
  for (const auto& args : levels) {
    SCOPED_TRACE(args[1] + ":" + args[3]);
    nlohmann::json screen = Deal(args);
    std::vector<std::string> bareArgs = args;
    bareArgs.push_back("--bare");
    nlohmann::json bare = Deal(bareArgs);
    EXPECT_EQ(screen["tileSource"], "template");
    EXPECT_EQ(bare["tileSource"], "bare");
    screen.erase("tileSource");
    bare.erase("tileSource");
    EXPECT_EQ(bare, screen);
    if (args[1] == "15") {
      EXPECT_EQ(bare["redeals"], 1);
    }
  }
}

}  // namespace
