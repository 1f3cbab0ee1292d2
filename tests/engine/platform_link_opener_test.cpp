/*
 * Checks which links LinkOpener passes to the system opener, which it refuses, and what its return
 * value and log lines then say. The fixture swaps the launcher for a lambda that records the
 * argument vector and returns a settable result, and it gathers log lines through a capture sink,
 * so its tests start no program. Launcher, switch and sink are static state, so they are set
 * before each test and cleared after it. The last test leaves the fixture aside and starts real
 * processes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"

namespace engine {
namespace {

class LinkOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LinkOpener::Reset();
    // This must follow Reset, which takes the switch from MAHJONG_NO_OPEN; with that variable set
    // to 1 outside, no launch would be recorded.
    LinkOpener::SetOpenDisabled(false);
    LinkOpener::SetLauncher([this](const std::vector<std::string>& argv) {
      launches_.push_back(argv);
      return launchSucceeds_;
    });
    Log::SetCaptureSink([this](const LogLine& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, which gtest destroys after the test, so an empty
    // sink has to replace it first.
    Log::SetCaptureSink({});
    LinkOpener::Reset();
  }
  bool Logged(LogLevel level, const std::string& fragment) const {
    for (const LogLine& line : lines_) {
      if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::vector<std::string>> launches_;
  std::vector<LogLine> lines_;
  bool launchSucceeds_ = true;
};

// A market link keeps what follows "details?id=" unchanged, percent escapes included, and only the
// part before it becomes the Play web address. The scheme is matched without regard to case, yet
// the link is passed on as written.
TEST_F(LinkOpenerTest, WebAndStoreLinksRunTheOpenerWithAnArgumentVector) {
  struct Case {
    const char* link;
    const char* opened;
  } cases[] = {
      {"https://example.com/page?a=1&b=2#top", "https://example.com/page?a=1&b=2#top"},
      {"http://example.com", "http://example.com"},
      {"HTTPS://Example.com/x", "HTTPS://Example.com/x"},
      {"market://details?id=com.mirelo.mahjong",
       "https://play.google.com/store/apps/details?id=com.mirelo.mahjong"},
      {"market://details?id=com.a_b.C9", "https://play.google.com/store/apps/details?id=com.a_b.C9"},
      // Promotion links carry a referrer after the package name.
      {"market://details?id=com.x.y&referrer=utm_source%3Dcom.mirelo.mahjong%26utm_campaign%3Dp.png%2Cquit",
       "https://play.google.com/store/apps/details?id=com.x.y&referrer=utm_source%3Dcom.mirelo.mahjong%26utm_"
       "campaign%3Dp.png%2Cquit"},
      // A quote or a semicolon is harmless without a shell, and allowed in an address.
      {"https://example.com/a;b'c", "https://example.com/a;b'c"},
  };
  for (const Case& c : cases) {
    launches_.clear();
    EXPECT_TRUE(LinkOpener::Open(c.link)) << c.link;
    ASSERT_EQ(launches_.size(), 1u) << c.link;
    // The whole link must be one element of the vector, so "&" and ";" reach the opener as plain
    // text and cannot split it.
    EXPECT_EQ(launches_[0], (std::vector<std::string>{"xdg-open", c.opened})) << c.link;
  }
}

// Besides foreign schemes, the table covers a leading dash, which a program could read as an
// option, blanks and control characters, non-ASCII bytes, a missing host, and market links without
// a well-formed package name.
TEST_F(LinkOpenerTest, EverythingElseIsRefusedWithALogLineAndNothingRuns) {
  const char* refused[] = {
      "",
      "javascript:alert(1)",
      "file:///etc/passwd",
      "ftp://example.com/file",
      "intent://scan/#Intent;scheme=zxing;end",
      "-https://example.com",
      "--help",
      "https://example.com/a b",
      "https://example.com/\n--new",
      "https://example.com/\t",
      "https://example.com/\x7f",
      "https://example.com/\"quoted\"",
      "https://exa\xc3\xa9mple.com/",
      "https://",
      "http:///path",
      "market://search?q=mahjong",
      "market://details?id=",
      "market://details?id=com.x/../y",
      "market://details?id=com.x y",
      "market://details?id=com.x;rm",
      "market://details?id=com.x&ref=a'b",
      "mailto:someone@example.com",
  };
  for (const char* link : refused) {
    // Without this, the warning for an earlier link would satisfy the check for the next one.
    lines_.clear();
    EXPECT_FALSE(LinkOpener::Open(link)) << link;
    EXPECT_TRUE(Logged(LogLevel::Warning, "link refused")) << link;
  }
  EXPECT_TRUE(launches_.empty());
  // This link has 3008 characters, 8 for the scheme and 3000 plain letters, so it tests the length
  // limit.
  EXPECT_FALSE(LinkOpener::Open(std::string(3000, 'a').insert(0, "https://")));
}

TEST_F(LinkOpenerTest, DisabledOpeningOnlyLogs) {
  LinkOpener::SetOpenDisabled(true);
  // With opening disabled an acceptable link still counts as opened, so a caller sees success
  // although nothing ran.
  EXPECT_TRUE(LinkOpener::Open("https://example.com/"));
  EXPECT_TRUE(launches_.empty());
  EXPECT_TRUE(Logged(LogLevel::Info, "opening disabled"));
  // Refusal still applies when disabled.
  EXPECT_FALSE(LinkOpener::Open("file:///etc/passwd"));
}

TEST_F(LinkOpenerTest, AFailedLaunchIsReported) {
  // The launcher lambda reads this flag when it is called, so changing it after SetUp works.
  launchSucceeds_ = false;
  EXPECT_FALSE(LinkOpener::Open("https://example.com/"));
  EXPECT_EQ(launches_.size(), 1u);
  EXPECT_TRUE(Logged(LogLevel::Warning, "could not be opened"));
}

TEST_F(LinkOpenerTest, EnvironmentSwitchDisablesOpeningByDefault) {
  ::setenv("MAHJONG_NO_OPEN", "1", 1);
  LinkOpener::Reset();
  EXPECT_TRUE(LinkOpener::OpenDisabled());
  ::setenv("MAHJONG_NO_OPEN", "0", 1);
  LinkOpener::Reset();
  // The value matters, not just the presence of the variable: "0" leaves opening enabled, as does
  // removing it below.
  EXPECT_FALSE(LinkOpener::OpenDisabled());
  ::unsetenv("MAHJONG_NO_OPEN");
  LinkOpener::Reset();
  EXPECT_FALSE(LinkOpener::OpenDisabled());
}

TEST(LinkOpenerLaunchTest, DetachedLaunchRunsTheProgramAndReportsAMissingOne) {
  // The real launcher, with harmless programs in place of xdg-open.
  EXPECT_TRUE(LinkOpener::LaunchDetached({"true", "https://example.com/"}));
  EXPECT_FALSE(LinkOpener::LaunchDetached({"/nonexistent/mahjong-no-such-opener", "https://example.com/"}));
  // An empty vector names no program, so it has to fail like a missing one.
  EXPECT_FALSE(LinkOpener::LaunchDetached({}));
}

}  // namespace
}  // namespace engine
