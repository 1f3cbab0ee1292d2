// The simulated networks' test ads as the software renderer draws them: banner strips at the bottom and
// the top, a full-screen interstitial, and a rewarded video before and after its countdown. The pictures
// land in test-output/adnet for a look.
#include <gtest/gtest.h>

#include "app/frontend/Screenshot.h"
#include "engine/adnet/AdNetworkAdmob.h"
#include "engine/adnet/AdNetworkFacebook.h"
#include "engine/adnet/AdNetworkOrvex.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/platform/Random.h"
#include "engine/scene/Node.h"
#include "services/ads/NetworkAdapters.h"
#include "tests/app/RenderFixture.h"

namespace apptest {
namespace {

class AdPicture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    engine::Node* screen = host->scene().CreateRoot("Screen");
    screen->rect.anchorMin = {0, 0};
    screen->rect.anchorMax = {1, 1};
    screen->rect.sizeDelta = {0, 0};
    screen->image = engine::ImageWidget{};
    screen->image->color = engine::Color{0.09f, 0.32f, 0.25f, 1};
    auto s = VantorSDK::DefaultNetworkSettings();
    s.networks["admob"].banner.latencyMin = s.networks["admob"].banner.latencyMax = 0.1;
    s.networks["facebook"].banner.latencyMin = s.networks["facebook"].banner.latencyMax = 0.1;
    s.networks["admob"].interstitial.latencyMin = s.networks["admob"].interstitial.latencyMax = 0.1;
    s.networks["orvex"].rewarded.latencyMin = s.networks["orvex"].rewarded.latencyMax = 0.1;
    s.networks["orvex"].initLatencyMin = s.networks["orvex"].initLatencyMax = 0.1;
    sim = std::make_unique<engine::adnet::AdSimulator>(host->runtime(), random,
                                                       VantorSDK::SimulatedNetworks(), s);
  }
  void TearDown() override {
    sim.reset();
    RenderFixture::TearDown();
  }
  void Shot(const char* name) {
    Draw();
    std::string why;
    const auto file = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "test-output" / "adnet" / name;
    EXPECT_TRUE(frontend::Screenshot::Save(sdlRenderer, nullptr, file, why)) << why;
  }
  engine::Random random{5};
  std::unique_ptr<engine::adnet::AdSimulator> sim;
};

const Rgb kStrip{244, 246, 248}, kBadge{245, 197, 66}, kJade{23, 82, 64};

TEST_F(AdPicture, BannersAreStripsAtTheBottomOrTheTopOverTheScreen) {
  auto bottom = sim->sdk<engine::adnet::AdNetworkAdmob>("admob")->MakeBannerView(
      "b", engine::adnet::AdNetworkAdmob::Position::bottom);
  bottom->LoadAd({});
  host->RunSeconds(0.2);
  bottom->Show();
  Draw();
  EXPECT_TRUE(Near(At(360, 60), kStrip)) << "inside the strip, between its texts and its button";
  EXPECT_TRUE(Near(At(21, 55), kBadge)) << "the test-ad badge";
  EXPECT_TRUE(Near(At(360, 130), kJade)) << "the screen above the 110-unit strip";
  Shot("banner-bottom.png");
  bottom->Destroy();

  auto top = sim->sdk<engine::adnet::AdNetworkFacebook>("facebook")
                 ->MakeAdView("t", engine::adnet::AdNetworkFacebook::kBannerHeight);
  top->Load();
  host->RunSeconds(0.2);
  top->Show(engine::adnet::AdNetworkFacebook::Position::top);
  host->RunFrames(1);
  Draw();
  EXPECT_TRUE(Near(At(360, 1225), kStrip));
  EXPECT_TRUE(Near(At(360, 60), kJade)) << "the bottom strip is gone";
  EXPECT_TRUE(Near(At(360, 1170), kJade)) << "below the 100-unit strip";
  Shot("banner-top.png");
}

TEST_F(AdPicture, FullScreenAdsCoverTheScreenWithTheirCountdownAndCloseButton) {
  auto ad = sim->sdk<engine::adnet::AdNetworkAdmob>("admob")->MakeInterstitial("f");
  ad->LoadAd({});
  host->RunSeconds(0.2);
  ad->Show();
  host->RunSeconds(5.1);
  Draw();
  EXPECT_TRUE(Near(At(360, 640), {255, 255, 255})) << "the card";
  EXPECT_FALSE(Near(At(20, 640), kJade, 20)) << "the screen is covered";
  EXPECT_TRUE(Near(At(125, 1170), kBadge));
  Shot("interstitial.png");
  ASSERT_TRUE(sim->PressClose());
  host->RunFrames(1);

  engine::adnet::AdNetworkOrvex& orvex = *sim->sdk<engine::adnet::AdNetworkOrvex>("orvex");
  struct Quiet : engine::adnet::AdNetworkOrvex::InitListener,
                 engine::adnet::AdNetworkOrvex::LoadListener,
                 engine::adnet::AdNetworkOrvex::ShowListener {
    void OnInitializationComplete() override {}
    void OnInitializationFailed(engine::adnet::AdNetworkOrvex::InitError, const std::string&) override {}
    void OnUnitLoaded(const std::string&) override {}
    void OnUnitFailedToLoad(const std::string&, engine::adnet::AdNetworkOrvex::LoadError,
                            const std::string&) override {}
    void OnShowFailure(const std::string&, engine::adnet::AdNetworkOrvex::ShowError,
                       const std::string&) override {}
    void OnShowStart(const std::string&) override {}
    void OnShowClick(const std::string&) override {}
    void OnShowComplete(const std::string&, engine::adnet::AdNetworkOrvex::CompletionState) override {}
  } quiet;
  auto s = sim->settings();
  s.networks["orvex"].rewarded.showFailureRate = 0;
  sim->SetSettings(s);
  orvex.Initialize("game", false, &quiet);
  host->RunSeconds(0.2);
  orvex.Load("Rewarded_Android", &quiet);
  host->RunSeconds(0.2);
  orvex.Show("Rewarded_Android", &quiet);
  host->RunSeconds(1.1);
  engine::Node* view = host->Find("AdFullScreen");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Find("Countdown")->text->text, "Reward in 14 s");
  EXPECT_FALSE(view->Find("BtnClose")->activeSelf());
  Shot("rewarded-before.png");
  host->RunSeconds(14);
  EXPECT_EQ(view->Find("Countdown")->text->text, "Reward earned");
  EXPECT_TRUE(view->Find("BtnClose")->activeSelf());
  Shot("rewarded-after.png");
}

}  // namespace
}  // namespace apptest
