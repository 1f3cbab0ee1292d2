/*
 * Checks the analytics helpers: splitting "key=value;key=value" text into pairs, a sink that turns
 * events into log lines, and a call that goes to the Java agent through the phone bridge. The log
 * cases clear the host's captured lines right before the step under test and compare the whole
 * list, so an extra line fails as surely as a missing one. The bridge is observed through a hook
 * in one case and through its log line in another.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/PhoneBridge.h"
#include "game/board/MireloUtils.h"
#include "game/board/UmengEvent.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Pairs is a vector, so a comparison also checks order and repeated keys, which a map would lose.
struct ParseCase {
  const char* text;
  Pairs pairs;
};

// A part is kept when splitting at '=' gives two fields: "bad" gives one and "a=b=c" three, so
// both are dropped, while "a=" gives "a" and an empty value.
TEST(ParseUmengParam, KeepsThePartsThatSplitIntoExactlyTwoFieldsInOrder) {
  const ParseCase cases[] = {
      {"a=1;b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=1;bad;c=3", {{"a", "1"}, {"c", "3"}}},
      {"a=b=c", {}},
      {"", {}},
      {"a=1;;b=2;", {{"a", "1"}, {"b", "2"}}},  // empty parts are skipped
      {"a=;=2", {{"a", ""}, {"", "2"}}},        // an empty field is still a field
      {"x=1;x=2", {{"x", "1"}, {"x", "2"}}},    // repeated keys stay, in order
      {"a = 1", {{"a ", " 1"}}},                // no trimming
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(Mirelo::Utils::ParseUmengParam(c.text), c.pairs) << "text: '" << c.text << "'";
  }
  // A default string_view has a null data pointer, unlike the "" case above, which points at a
  // real empty literal.
  EXPECT_TRUE(Mirelo::Utils::ParseUmengParam(std::string_view{}).empty()) << "missing text";
}

// The lines the sink wrote, in order (the host captures every line, the filter notwithstanding).
std::vector<std::string> Lines(const TestHost& host) {
  std::vector<std::string> lines;
  for (const engine::LogLine& line : host.logs()) lines.push_back(line.text);
  return lines;
}

TEST(UmengEvent, WritesOneDiagnosticLinePerEventAndNothingOnInit) {
  TestHost host;
  UmengEvent* sink = UmengEvent::Instance();
  ASSERT_NE(sink, nullptr);
  // Drops whatever the host and the sink logged while coming up, so the check after Init() sees
  // Init() alone.
  host.ClearLogs();
  sink->Init();
  EXPECT_TRUE(host.logs().empty());

  sink->UmengStartLevel("12");
  sink->UmengFinishLevel("12");
  sink->UmengFailLevel("7");
  sink->UmengOnEvent("ad_banner_loaded", "admob");
  sink->UmengOnEvent("permission_accept");
  // Passing an empty value still writes the colon, while the call without a value leaves it out.
  sink->UmengOnEvent("", "");
  EXPECT_EQ(Lines(host), (std::vector<std::string>{
                             "UmengStartLevel umengid: 12",
                             "UmengFinishLevel umengid: 12",
                             "UmengFailLevel umengid: 7",
                             "============umeng onevent: ad_banner_loaded:admob=============",
                             "============umeng onevent: permission_accept=============",
                             "============umeng onevent: :=============",
                         }));
}

TEST(UmengOnEvnet, CallsTheAgentsOnEventWithTheActivityKeyAndValue) {
  std::vector<engine::PhoneBridge::JavaCall> calls;
  engine::PhoneBridge::SetJavaCallHook(
      [&](const engine::PhoneBridge::JavaCall& call) { calls.push_back(call); });
  Mirelo::Utils::UmengOnEvnet("ad_rewardvideo_finish", "orv");
  // The hook refers to the local calls vector, so it is removed before the assertions, one of
  // which can leave the test early.
  engine::PhoneBridge::Reset();

  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].className, "com.umeng.analytics.MobclickAgent");
  EXPECT_EQ(calls[0].method, "onEvent");
  using engine::PhoneBridge;
  // The activity is passed as a reference to a static field, not as text, and comes before the key
  // and value.
  EXPECT_EQ(calls[0].args,
            (std::vector<PhoneBridge::JavaValue>{
                PhoneBridge::JavaValue::StaticField(PhoneBridge::kPlayerClass, "currentActivity"),
                PhoneBridge::JavaValue::Text("ad_rewardvideo_finish"),
                PhoneBridge::JavaValue::Text("orv"),
            }));
}

TEST(UmengOnEvnet, OnTheDesktopTheBridgeLogsTheCallInOneLine) {
  TestHost host;
  host.ClearLogs();
  Mirelo::Utils::UmengOnEvnet("ad_banner_request", "fb");
  // The adjacent literals join into one line. The static field appears without quotes and the two
  // texts with them.
  EXPECT_EQ(Lines(host), (std::vector<std::string>{
                             "java call: com.umeng.analytics.MobclickAgent.onEvent("
                             "com.mirelo.engine.Player.currentActivity, \"ad_banner_request\", \"fb\")",
                         }));
}

}  // namespace
