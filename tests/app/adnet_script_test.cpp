// The close-ad step against the simulated ad networks: it closes the test ad on screen like its close
// button, and fails clearly when there is none.
#include <gtest/gtest.h>

#include "app/core/Script.h"
#include "app/core/ScriptActions.h"
#include "app/core/ScriptRunner.h"
#include "engine/adnet/AdNetworkAdmob.h"
#include "engine/adnet/AdNetworkFacebook.h"
#include "engine/adnet/AdNetworkOrvex.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/platform/Random.h"
#include "services/ads/NetworkAdapters.h"
#include "tests/app/ScriptScene.h"

namespace apptest {
namespace {

TEST(ScriptCloseAd, ClosesTheFullScreenAdOnScreenAndFailsWhenNoneIsUp) {
  app::Script parsed = app::ParseScript("close-ad\nclose-ad now\n");
  ASSERT_EQ(parsed.steps.size(), 1u);
  EXPECT_EQ(parsed.steps[0].kind, app::StepKind::CloseAd);
  ASSERT_EQ(parsed.errors.size(), 1u);
  EXPECT_EQ(parsed.errors[0].message, "close-ad takes no arguments");

  ScriptScene s;
  engine::Random random(1);
  auto settings = VantorSDK::DefaultNetworkSettings();
  settings.networks["admob"].interstitial.latencyMin = settings.networks["admob"].interstitial.latencyMax =
      0.1;
  engine::adnet::AdSimulator sim(s.host.runtime(), random, VantorSDK::SimulatedNetworks(), settings);
  app::ScriptActions::Register(app::kCloseAdAction, [&sim](const std::string&, std::string& why) {
    if (sim.CloseFullScreen()) return true;
    why = "no full-screen ad is shown";
    return false;
  });
  auto ad = sim.sdk<engine::adnet::AdNetworkAdmob>("admob")->MakeInterstitial("f");
  int closed = 0;
  ad->OnAdClosed = [&] { ++closed; };
  ad->LoadAd({});
  s.host.RunSeconds(0.2);
  ad->Show();
  s.host.RunFrames(1);

  auto run = [&](const char* text) {
    app::ScriptRunner runner(app::ParseScript(text), "ads.txt", s.host.runtime(), s.pointer, nullptr);
    for (int i = 0; i < 100 && runner.Advance() == app::ScriptRunner::State::Running; ++i)
      s.host.RunFrames(1);
    return std::make_pair(runner.state(), runner.failure());
  };
  // Well before its close button is up.
  auto [state, failure] =
      run("expect-visible AdFullScreen/Card/BtnInstall\nclose-ad\nexpect-hidden AdFullScreen\n");
  EXPECT_EQ(state, app::ScriptRunner::State::Finished) << failure;
  EXPECT_EQ(closed, 1);

  auto again = run("close-ad\n");
  EXPECT_EQ(again.first, app::ScriptRunner::State::Failed);
  EXPECT_EQ(again.second, "ads.txt:1: close-ad: no full-screen ad is shown");

  app::ScriptActions::Register(app::kCloseAdAction, [](const std::string&, std::string& why) {
    why = "no simulated ad networks run in this program";
    return false;
  });
}

}  // namespace
}  // namespace apptest
