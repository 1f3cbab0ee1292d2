/*
 * Checks the small helpers the services share: integer parsing, digests, log lines, file writing,
 * time stamps and the list of installed packages. Tests that touch files, logs, the clock or the
 * platform first build a TestHost, which gives them a fresh data directory and a simulated clock.
 * Settings made on process-wide objects, such as the clock's offset and the bridge's package
 * source, are put back at the end of the test that made them.
 */
#include <gtest/gtest.h>

#include "engine/platform/Files.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/PhoneBridge.h"
#include "engine/platform/PlatformInfo.h"
#include "services/core/VantorUtils.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::VantorUtils;

namespace {

TEST(VantorUtils, ParserIntReadsSignedDecimalsWithSpacesAndFallsBackOtherwise) {
  struct Case {
    const char* text;
    int expected;
  };
  // The fallback is -1. Both ends of the 32-bit range parse, while 2147483648, one past the top,
  // gives the fallback instead of wrapping round.
  const Case cases[] = {{"12", 12},
                        {" -7 ", -7},
                        {"+3", 3},
                        {"12a", -1},
                        {"", -1},
                        {"-", -1},
                        {"1 2", -1},
                        {"2147483647", 2147483647},
                        {"-2147483648", INT32_MIN},
                        {"2147483648", -1},
                        {"0x10", -1},
                        {"+-1", -1}};
  for (const auto& c : cases) EXPECT_EQ(VantorUtils::ParserInt(c.text, -1), c.expected) << c.text;
}

TEST(VantorUtils, Md5SumIsThe32DigitLowerCaseDigest) {
  EXPECT_EQ(VantorUtils::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(VantorUtils::Md5Sum("http://127.0.0.1/a.png"), VantorUtils::Md5Sum("http://127.0.0.1/a.png"));
  std::string digest = VantorUtils::Md5Sum("../../etc/passwd");
  ASSERT_EQ(digest.size(), 32u);
  // Only hex digits come out, so the slashes and dots of the input cannot reach a name built from
  // the digest.
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(VantorUtils, LogPrefixesTheLine) {
  TestHost host;
  VantorUtils::Log("hello");
  EXPECT_EQ(host.CountLog("[VantorSDK]:hello"), 1);
}

TEST(VantorUtils, CreateFileMakesTheDirectoryAndReplacesTheFile) {
  TestHost host;
  std::string path = (host.dataDir() / "deep" / "er" / "file").string();
  ASSERT_TRUE(VantorUtils::CreateFile(path, "one"));
  // The second text is shorter, so bytes left over from the first would show up as "2ne".
  ASSERT_TRUE(VantorUtils::CreateFile(path, "2"));
  std::string text;
  ASSERT_TRUE(engine::Files::ReadAll(path, text));
  EXPECT_EQ(text, "2");
}

TEST(VantorUtils, TimeStampsCountUtcOrLocalWallClockTime) {
  TestHost host;
  auto& clock = engine::LocalClock::Shared();
  clock.SetFixed(2026, 12, 22, 10, 0, 0);
  clock.SetUtcOffsetSeconds(3600);
  EXPECT_EQ(VantorUtils::GetTimeStamp(false), 1797933600);  // 2026-12-22 10:00 counted as UTC
  // With the local clock one hour ahead, 10:00 local is 09:00 UTC, hence 3600 less.
  EXPECT_EQ(VantorUtils::GetTimeStamp(true), 1797933600 - 3600);
  clock.SetUtcOffsetSeconds(0);
}

TEST(VantorUtils, InstalledPackagesComeFromTheBridgeOnlyOnAndroid) {
  TestHost host;
  engine::PhoneBridge::SetPackageSource([] { return std::vector<std::string>{"com.a", "com.b"}; });
  EXPECT_EQ(VantorUtils::GetAllPackages(), (std::vector<std::string>{"com.a", "com.b"}));
  EXPECT_TRUE(VantorUtils::IsPackageInstalled("com.b"));
  // A mere prefix of an installed name must not match.
  EXPECT_FALSE(VantorUtils::IsPackageInstalled("com."));
  engine::PlatformInfo::SetKind(engine::PlatformKind::editor);
  // The package source is still set here, so the empty list is due to the platform kind alone.
  EXPECT_TRUE(VantorUtils::GetAllPackages().empty());
  EXPECT_FALSE(VantorUtils::IsPackageInstalled("com.a"));
  engine::PhoneBridge::Reset();
}

// The commas cut the text into five pieces; one is blank and two are empty, which leaves two
// names.
TEST(PhoneBridge, PackageListSettingIsTrimmedAndEmptyNamesDropped) {
  EXPECT_EQ(engine::PhoneBridge::ParsePackageList(" com.a, ,com.b,,"),
            (std::vector<std::string>{"com.a", "com.b"}));
  EXPECT_TRUE(engine::PhoneBridge::ParsePackageList("").empty());
}

}  // namespace
