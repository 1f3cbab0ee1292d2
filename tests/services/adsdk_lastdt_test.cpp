// The moment of the last automatic video ("lastDT"): written in one form, read back after a restart, and
// stored text that is not in that form counts as absent, is kept under a backup key and is logged once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/LocalClock.h"
#include "engine/store/RecordStore.h"
#include "services/ads/AdSdk.h"
#include "services/ads/WatchDog.h"
#include "services/core/GameSaveData.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::AdSdk;

namespace {

engine::LocalDateTime Plus(const engine::LocalDateTime& base, int seconds) {
  return engine::FromSecondsSinceEpoch(engine::SecondsSinceEpoch(base) + seconds);
}

void SetClock(const engine::LocalDateTime& now) {
  engine::LocalClock::Shared().SetStart(now, engine::LocalClock::Mode::Simulated);
}

// A running core with a video always ready and the sample's 10-minute interval.
struct VideoReadyCore {
  VideoReadyCore() {
    VantorSDK::WatchDog::Instance()->ForceSetNoDog();
    sdk = AdSdk::Instance();
    sdk->adConfig = services_test::MakeConfig({});
    sdk->adConfig->showRewardedVideo = true;
    sdk->adConfig->showVideoTimes = 100;
    sdk->adConfig->menuVideoInterval = 10;
    adapter = std::make_shared<services_test::CountingAdapter>();
    adapter->priorityVideo = 1;
    sdk->SetAdList(adapter);
  }
  AdSdk* sdk = nullptr;
  std::shared_ptr<services_test::CountingAdapter> adapter;
};

std::string Stored() {
  return VantorSDK::GameSaveData::Instance()->GetData(AdSdk::kLastDTKey);
}

TEST(AdSdkLastDT, TheMomentOfTheLastVideoIsWrittenInOneFormAndReadBackAfterARestart) {
  TestHost host;
  const engine::LocalDateTime start = TestHost::kStartDate;
  {
    VideoReadyCore core;
    core.sdk->lastDT = start;
    SetClock(Plus(start, 601));
    core.sdk->ShowSwitchMenuVideo();
    EXPECT_EQ(core.adapter->videoShows, 1);
    EXPECT_EQ(Stored(), "\"2026-12-22T10:10:01\"");
  }
  host.Restart();
  VideoReadyCore core;
  core.sdk->lastDT = Plus(start, -86400);  // long ago in memory; the stored moment is what counts
  SetClock(Plus(start, 601 + 300));
  core.sdk->ShowSwitchMenuVideo();
  EXPECT_EQ(core.adapter->videoShows, 0) << "five minutes after the stored video";
  EXPECT_EQ(core.sdk->lastDT, Plus(start, 601));
  SetClock(Plus(start, 601 + 601));
  core.sdk->ShowSwitchMenuVideo();
  EXPECT_EQ(core.adapter->videoShows, 1);
}

TEST(AdSdkLastDT, StoredTextNotInThatFormCountsAsAbsentAndIsKeptAside) {
  const char* texts[] = {
      "garbage",                  // not JSON
      "42",                       // not a text
      "\"yesterday\"",            // not a moment
      "\"2026-02-30T10:00:00\"",  // no such day
      "\"2026-12-22T10:00\"",     // another form of a moment
      "\"2026-12-22 10:00:00\"",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    TestHost host;
    const engine::LocalDateTime now = Plus(TestHost::kStartDate, 60);
    SetClock(now);
    VideoReadyCore core;
    engine::RecordStore::WriteText(AdSdk::kLastDTKey, text);
    core.sdk->lastDT = Plus(now, -601);  // in memory: more than ten minutes ago
    core.sdk->ShowSwitchMenuVideo();
    EXPECT_EQ(core.adapter->videoShows, 1) << "the moment in memory decides";
    EXPECT_EQ(host.CountLog("record 'lastDT' could not be read"), 1);
    EXPECT_EQ(VantorSDK::GameSaveData::Instance()->GetData("lastDT.unreadable"), text);
    const std::string written = engine::FormatLocalDateTime(now);
    EXPECT_EQ(Stored(), "\"" + written + "\"");
    // Read once: the next screen change finds the written form and logs nothing more.
    core.sdk->ShowSwitchMenuVideo();
    EXPECT_EQ(host.CountLog("could not be read"), 1);
    EXPECT_EQ(core.adapter->videoShows, 1);
  }
}

}  // namespace
