// The log filter: what reaches the output, and a level held from the command line over the game's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

class LogFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ReleaseFilter();
    Log::SetFilter(LogLevel::Info);
    Log::SetOutputSink([this](const LogLine& line) { written_.push_back(line.text); });
  }
  void TearDown() override {
    Log::ReleaseFilter();
    Log::SetFilter(LogLevel::Info);
    Log::SetOutputSink(nullptr);
  }
  // Writes one line of each level and returns the ones that reached the output.
  std::vector<std::string> WriteEachLevel() {
    written_.clear();
    Log::Debug("d");
    Log::Info("i");
    Log::Warning("w");
    Log::Error("e");
    return written_;
  }
  std::vector<std::string> written_;
};

using Lines = std::vector<std::string>;

TEST_F(LogFilterTest, TheFilterHidesLinesBelowItsLevel) {
  EXPECT_EQ(WriteEachLevel(), (Lines{"i", "w", "e"}));
  Log::SetFilter(LogLevel::Error);
  EXPECT_EQ(WriteEachLevel(), (Lines{"e"}));
  EXPECT_EQ(Log::Filter(), LogLevel::Error);
}

TEST_F(LogFilterTest, AHeldLevelOutlastsTheGamesFilterUntilReleased) {
  struct Case {
    LogLevel held;
    Lines shown;
  } cases[] = {
      {LogLevel::Debug, {"d", "i", "w", "e"}},
      {LogLevel::Info, {"i", "w", "e"}},
      {LogLevel::Warning, {"w", "e"}},
  };
  for (const Case& c : cases) {
    Log::HoldFilter(c.held);
    Log::SetFilter(LogLevel::Error);  // what the loading scene does
    EXPECT_EQ(WriteEachLevel(), c.shown) << LogLevelName(c.held);
    EXPECT_EQ(Log::Filter(), c.held);
    // Released, the level the game asked for last applies.
    Log::ReleaseFilter();
    EXPECT_EQ(WriteEachLevel(), (Lines{"e"})) << LogLevelName(c.held);
    Log::SetFilter(LogLevel::Info);
  }
}

}  // namespace
}  // namespace engine
