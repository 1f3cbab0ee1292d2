/*
 * Checks the process-wide values PlatformInfo hands out: their defaults, the setters, a callback
 * that supplies the screen size and an application id from the environment. PlatformInfo is used
 * through static calls, so what one test sets would reach the next. The fixture therefore calls
 * Reset before and after each test. Setters that can refuse a value return false and keep the old
 * one.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/PlatformInfo.h"

namespace engine {
namespace {

class PlatformInfoTest : public ::testing::Test {
 protected:
  // Reset reads MAHJONG_APP_ID, so the variable has to be cleared first or the defaults would
  // depend on the caller's environment.
  void SetUp() override {
    ::unsetenv("MAHJONG_APP_ID");
    PlatformInfo::Reset();
  }
  void TearDown() override {
    ::unsetenv("MAHJONG_APP_ID");
    PlatformInfo::Reset();
  }
};

TEST_F(PlatformInfoTest, DefaultsStandInForTheAndroidPhone) {
  EXPECT_EQ(PlatformInfo::Kind(), PlatformKind::android);
  EXPECT_EQ(PlatformInfo::ApplicationId(), "com.mirelo.mahjong");
  EXPECT_EQ(PlatformInfo::Version(), "0.1.0");
  EXPECT_EQ(PlatformInfo::ProductName(), "Mahjong Solitaire");
  EXPECT_EQ(PlatformInfo::Screen().width, 720);
  EXPECT_EQ(PlatformInfo::Screen().height, 1280);
}

TEST_F(PlatformInfoTest, KindNamesRoundTripAndUnknownNamesAreRefused) {
  for (PlatformKind kind : {PlatformKind::android, PlatformKind::iphone, PlatformKind::editor}) {
    // Starts as a kind other than the expected one, so a parse that returns true without storing
    // its result is caught.
    PlatformKind parsed = kind == PlatformKind::android ? PlatformKind::editor : PlatformKind::android;
    ASSERT_TRUE(ParsePlatformKind(PlatformKindName(kind), parsed)) << PlatformKindName(kind);
    EXPECT_EQ(parsed, kind);
  }
  EXPECT_STREQ(PlatformKindName(PlatformKind::iphone), "iphone");
  // Names must match in full and in case: a trailing space or an extra letter is enough to refuse
  // them.
  for (const char* bad : {"", "Android", "ios", "android ", "editorx"}) {
    PlatformKind out = PlatformKind::iphone;
    EXPECT_FALSE(ParsePlatformKind(bad, out)) << bad;
    EXPECT_EQ(out, PlatformKind::iphone) << "left untouched on failure";
  }
}

TEST_F(PlatformInfoTest, SettersChangeAndResetRestores) {
  PlatformInfo::SetKind(PlatformKind::editor);
  // Dots, digits and underscores are allowed in an id.
  EXPECT_TRUE(PlatformInfo::SetApplicationId("org.example.game_2"));
  PlatformInfo::SetVersion("9.9");
  EXPECT_TRUE(PlatformInfo::SetScreenSize(1080, 1920));
  EXPECT_EQ(PlatformInfo::Kind(), PlatformKind::editor);
  EXPECT_EQ(PlatformInfo::ApplicationId(), "org.example.game_2");
  EXPECT_EQ(PlatformInfo::Version(), "9.9");
  EXPECT_EQ(PlatformInfo::Screen().width, 1080);
  PlatformInfo::Reset();
  EXPECT_EQ(PlatformInfo::Kind(), PlatformKind::android);
  EXPECT_EQ(PlatformInfo::ApplicationId(), "com.mirelo.mahjong");
  EXPECT_EQ(PlatformInfo::Screen().height, 1280);
}

TEST_F(PlatformInfoTest, BadValuesAreRefusedAndTheOldOneKept) {
  // Empty, a slash, a space, & and =, and letters outside ASCII.
  for (const char* bad : {"", "com.example/evil", "has space", "a&b=c", "ünïcode"}) {
    EXPECT_FALSE(PlatformInfo::SetApplicationId(bad)) << bad;
  }
  EXPECT_EQ(PlatformInfo::ApplicationId(), "com.mirelo.mahjong");
  EXPECT_FALSE(PlatformInfo::SetScreenSize(0, 1280));
  // The width alone would be valid; one bad side refuses the pair, and neither value is stored.
  EXPECT_FALSE(PlatformInfo::SetScreenSize(720, -1));
  EXPECT_EQ(PlatformInfo::Screen().width, 720);
  EXPECT_EQ(PlatformInfo::Screen().height, 1280);
}

TEST_F(PlatformInfoTest, AScreenSourceIsAskedEveryTimeAndANoSizeAnswerKeepsTheLastSize) {
  ScreenSize window{800, 1280};
  // Captured by reference, so the assignments to window below change the next answer. The source
  // must be taken out before window goes out of scope.
  PlatformInfo::SetScreenSource([&window] { return window; });
  EXPECT_EQ(PlatformInfo::Screen().width, 800);
  EXPECT_EQ(PlatformInfo::Screen().height, 1280);
  window = {1080, 1920};  // resized
  EXPECT_EQ(PlatformInfo::Screen().width, 1080);
  EXPECT_EQ(PlatformInfo::Screen().height, 1920);
  window = {0, 0};  // minimised
  // 0 x 0 counts as no size, so the last usable answer, 1080 x 1920, is given again.
  EXPECT_EQ(PlatformInfo::Screen().width, 1080);
  EXPECT_EQ(PlatformInfo::Screen().height, 1920);
  // Without a source the last size stays; Reset goes back to the phone's default.
  PlatformInfo::SetScreenSource(nullptr);
  // This is the last size the source gave, not the default of 720.
  EXPECT_EQ(PlatformInfo::Screen().width, 1080);
  PlatformInfo::SetScreenSource([] { return ScreenSize{640, 960}; });
  // Reset must drop the source as well, or the width below would be 640.
  PlatformInfo::Reset();
  EXPECT_EQ(PlatformInfo::Screen().width, 720);
  EXPECT_EQ(PlatformInfo::Screen().height, 1280);
}

TEST_F(PlatformInfoTest, ApplicationIdComesFromTheEnvironmentWhenWellFormed) {
  ::setenv("MAHJONG_APP_ID", "com.other.app", 1);
  PlatformInfo::Reset();
  EXPECT_EQ(PlatformInfo::ApplicationId(), "com.other.app");
  ::setenv("MAHJONG_APP_ID", "bad id;rm", 1);
  PlatformInfo::Reset();
  // A malformed variable leads back to the built-in default, not to the com.other.app accepted
  // just before.
  EXPECT_EQ(PlatformInfo::ApplicationId(), "com.mirelo.mahjong");
}

}  // namespace
}  // namespace engine
