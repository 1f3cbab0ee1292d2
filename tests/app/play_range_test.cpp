// The levels --play accepts are the levels the game holds: the packaged packs and the mode records.
#include <gtest/gtest.h>

#include "app/core/CommandLine.h"
#include "game/board/DataLevelCsv.h"
#include "game/progress/DataGameProgress.h"
#include "tests/support/TestHost.h"

namespace apptest {
namespace {

TEST(PlayRange, TheCommandLinesRangesAreThoseOfTheLoadedPacks) {
  testing_support::TestHost host;
  DataLevelCsv* levels = DataLevelCsv::Instance();
  ASSERT_NE(levels, nullptr);
  levels->LoadAll();
  EXPECT_EQ(app::kPlayModes, DataGameProgress::kModeCount);
  EXPECT_EQ(app::kPlayModeLevels, DataGameProgress::kLevelsPerMode);
  ASSERT_EQ(levels->normalLevelData.size(), static_cast<size_t>(app::kPlayModes));
  for (const auto& chapter : levels->normalLevelData)
    EXPECT_GE(chapter.size(), static_cast<size_t>(app::kPlayModeLevels));
  ASSERT_EQ(levels->dailyLevelData.size(), static_cast<size_t>(app::kPlayDailyDifficulties));
  for (const auto& chapter : levels->dailyLevelData)
    EXPECT_EQ(chapter.size(), static_cast<size_t>(app::kPlayDailyLevels));
}

}  // namespace
}  // namespace apptest
