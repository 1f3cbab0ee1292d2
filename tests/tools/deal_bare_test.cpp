// `mahjong-tool deal --bare` deals with the pure dealer alone; the game screen with template tiles must
// print the very same board for a seed, also when the deal needed a redeal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/ToolCommand.h"

namespace {

nlohmann::json Deal(std::vector<std::string> args) {
  std::vector<std::string> words = {"mahjong-tool", "deal"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  testing::internal::CaptureStdout();
  const int code = tools::RunToolMain(static_cast<int>(argv.size()), argv.data());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0) << out;
  return nlohmann::json::parse(out);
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
    if (args[1] == "15") EXPECT_EQ(bare["redeals"], 1);
  }
}

}  // namespace
