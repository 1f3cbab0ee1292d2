#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "tests/engine/adnet_support.h"

namespace engine::adnet {
namespace {

using Orvex = AdNetworkOrvex;

// Writes every listener call as one line.
struct Recorder : Orvex::InitListener, Orvex::LoadListener, Orvex::ShowListener {
  // One list for all three listener kinds, so the order between an initialise, a load and a show
  // answer can be checked as well.
  std::vector<std::string> lines;
  void OnInitializationComplete() override { lines.push_back("init complete"); }
  void OnInitializationFailed(Orvex::InitError e, const std::string& m) override {
    lines.push_back(std::string("init failed ") + Orvex::Name(e) + " " + m);
  }
  void OnUnitLoaded(const std::string& u) override { lines.push_back("loaded " + u); }
  void OnUnitFailedToLoad(const std::string& u, Orvex::LoadError e, const std::string& m) override {
    lines.push_back("load failed " + u + " " + Orvex::Name(e) + " " + m);
  }
  void OnShowFailure(const std::string& u, Orvex::ShowError e, const std::string& m) override {
    lines.push_back("show failed " + u + " " + Orvex::Name(e) + " " + m);
  }
  void OnShowStart(const std::string& u) override { lines.push_back("start " + u); }
  void OnShowClick(const std::string& u) override { lines.push_back("click " + u); }
  void OnShowComplete(const std::string& u, Orvex::CompletionState s) override {
    lines.push_back("complete " + u + " " + Orvex::Name(s));
  }
};

TEST(SimOrvex, InitialisesOnceAndRefusesWhereItIsNotSupported) {
  AdnetHost t;
  Recorder r;
  EXPECT_TRUE(OrvexOf(t.sim).IsSupported());
  OrvexOf(t.sim).Initialize("game-1", false, &r);
  OrvexOf(t.sim).Initialize("game-1", false, &r);  // already on its way
  EXPECT_FALSE(OrvexOf(t.sim).IsInitialized());
  t.host.RunSeconds(0.3);
  EXPECT_TRUE(OrvexOf(t.sim).IsInitialized());
  EXPECT_EQ(r.lines, std::vector<std::string>{"init complete"});

  AdNetworkSettings s = QuickSettings();
  s.networks["orvex"].supported = false;
  AdnetHost u(s);
  Recorder q;
  EXPECT_FALSE(OrvexOf(u.sim).IsSupported());
  OrvexOf(u.sim).Initialize("game-1", false, &q);
  u.host.RunSeconds(0.3);
  EXPECT_FALSE(OrvexOf(u.sim).IsInitialized());
  EXPECT_EQ(q.lines, std::vector<std::string>{"init failed INTERNAL_ERROR Platform not supported."});
}

TEST(SimOrvex, UnitsLoadOnlyAfterInitialisationAndShowOnlyWhenLoaded) {
  AdNetworkSettings s = QuickSettings();
  s.networks["orvex"].interstitial.fillRate = 0;
  s.networks["orvex"].interstitial.failureTexts = {"No fill for this unit."};
  s.networks["orvex"].interstitial.latencyMax = s.networks["orvex"].rewarded.latencyMax =
      0.1;  // answers in the order asked
  AdnetHost t(s);
  Recorder r;
  OrvexOf(t.sim).Load("Rewarded_Android", &r);
  OrvexOf(t.sim).Show("Rewarded_Android", &r);
  t.host.RunSeconds(0.3);
  OrvexOf(t.sim).Initialize("game-1", false, &r);
  t.host.RunSeconds(0.3);
  OrvexOf(t.sim).Load("Interstitial_Android", &r);
  OrvexOf(t.sim).Load("Rewarded_Android", &r);
  t.host.RunSeconds(0.3);
  OrvexOf(t.sim).Show("Interstitial_Android", &r);
  t.host.RunFrames(1);
  EXPECT_EQ(r.lines, (std::vector<std::string>{
                         "show failed Rewarded_Android NOT_INITIALIZED The network is not initialized.",
                         "load failed Rewarded_Android INITIALIZE_FAILED The network is not initialized.",
                         "init complete",
                         "load failed Interstitial_Android NO_FILL No fill for this unit.",
                         "loaded Rewarded_Android",
                         "show failed Interstitial_Android NOT_READY Unit Interstitial_Android is not ready.",
                     }));
  EXPECT_FALSE(t.sim.IsFullScreenShowing());
}

TEST(SimOrvex, ACompletedShowReportsItsDrawnStateAndAnEarlyCloseIsSkipped) {
  struct Case {
    double completed, skipped, unknown;
    bool waitForCountdown;
    const char* state;
  };
  const Case cases[] = {{1, 0, 0, true, "COMPLETED"},
                        {0, 1, 0, true, "SKIPPED"},
                        {0, 0, 1, true, "UNKNOWN"},
                        {1, 0, 0, false, "SKIPPED"}};
  for (const Case& c : cases) {
    AdNetworkSettings s = QuickSettings();
    auto& f = s.networks["orvex"].rewarded;
    f.countdownSeconds = 3;
    f.closeAfterSeconds = 1;
    f.completedWeight = c.completed;
    f.skippedWeight = c.skipped;
    f.unknownWeight = c.unknown;
    AdnetHost t(s);
    Recorder r;
    OrvexOf(t.sim).Initialize("game-1", false, &r);
    t.host.RunSeconds(0.3);
    OrvexOf(t.sim).Load("rewardedVideo", &r);
    t.host.RunSeconds(0.3);
    OrvexOf(t.sim).Show("rewardedVideo", &r);
    t.host.RunSeconds(c.waitForCountdown ? 3.1 : 1.1);
    EXPECT_TRUE(t.sim.PressInstall());
    ASSERT_TRUE(t.sim.PressClose());
    t.host.RunFrames(2);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"init complete", "loaded rewardedVideo",
                                                 "start rewardedVideo", "click rewardedVideo",
                                                 std::string("complete rewardedVideo ") + c.state}));
    // A shown unit must be loaded again before it shows again.
    r.lines.clear();
    OrvexOf(t.sim).Show("rewardedVideo", &r);
    t.host.RunFrames(1);
    EXPECT_EQ(r.lines, std::vector<std::string>{
                           "show failed rewardedVideo NOT_READY Unit rewardedVideo is not ready."});
  }
}

TEST(SimOrvex, AShowCanFailAtTheConfiguredRateAndTheMasterVolumeSilencesTheGame) {
  AdNetworkSettings s = QuickSettings();
  s.networks["orvex"].interstitial.showFailureRate = 1;
  s.networks["orvex"].interstitial.showFailureTexts = {"Video player error."};
  AdnetHost t(s);
  Recorder r;
  OrvexOf(t.sim).Initialize("game-1", false, &r);
  t.host.RunSeconds(0.3);
  OrvexOf(t.sim).Load("video", &r);  // no "reward" in the id: an interstitial unit
  t.host.RunSeconds(0.3);
  OrvexOf(t.sim).Show("video", &r);
  t.host.RunFrames(1);
  EXPECT_FALSE(t.sim.IsFullScreenShowing());
  EXPECT_EQ(r.lines.back(), "show failed video VIDEO_PLAYER_ERROR Video player error.");

  auto audio = std::make_unique<SilentAudio>();
  SilentAudio* silent = audio.get();
  Audio::Set(std::move(audio));
  EXPECT_EQ(OrvexOf(t.sim).MasterVolume(), 1.0f);
  OrvexOf(t.sim).SetMasterVolume(0);
  EXPECT_EQ(OrvexOf(t.sim).MasterVolume(), 0.0f);
  EXPECT_TRUE(silent->muted);
  OrvexOf(t.sim).SetMasterVolume(0.8f);
  EXPECT_FALSE(silent->muted);
  Audio::Set(nullptr);
}

}  // namespace
}  // namespace engine::adnet
